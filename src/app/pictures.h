#pragma once
// The program's own pictures (logos, decorations, button pictures) from the Qt resource file.

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace korva {

// Resource names, under ":/korva/".
namespace picture {
inline constexpr const char* ProgramLogo = "logo_korva.png";
inline constexpr const char* MakerLogo = "logo_maker.png";
inline constexpr const char* ProgrammeLogo = "logo_verdanta.png";
inline constexpr const char* WelcomePicture = "welcome_cattle.png";
inline constexpr const char* WelcomeStrip = "strip.png";
inline constexpr const char* Open = "icon_open.png";
inline constexpr const char* Save = "icon_save.png";
inline constexpr const char* Rations = "icon_ration.png";
inline constexpr const char* Print = "icon_print.png";
inline constexpr const char* Analysis = "icon_analysis.png";
inline constexpr const char* Welcome = "icon_welcome.png";
inline constexpr const char* UserGuide = "icon_guide.png";
inline constexpr const char* Start = "icon_start.png";

// The main window shows the two logos at these sizes. Where a pixel of the picture is a pixel of
// the screen it reads copies made at these sizes by scaling the full pictures as it would
// (korva_draw_pictures), the same pixels without reading and scaling the large pictures first.
inline constexpr QSize ProgramLogoShown(153, 81);
inline constexpr QSize MakerLogoShown(129, 65);
inline constexpr const char* ProgramLogoShownCopy = "logo_korva_window.png";
inline constexpr const char* MakerLogoShownCopy = "logo_maker_window.png";
} // namespace picture

QPixmap ProgramPicture(const char* name);
QIcon PictureIcon(const char* name);

} // namespace korva
