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

// A picture the main window shows at a fixed size: stretched to it, or fitted inside it. Where a
// pixel of the picture is a pixel of the screen the window reads the copy made at that size by
// scaling the full picture smoothly as it would (korva_draw_pictures): the same pixels, without
// reading and scaling the large picture first.
struct ShownPicture {
    const char* full;
    const char* copy;
    QSize size;
    Qt::AspectRatioMode fit;
};
inline constexpr ShownPicture ProgramLogoInWindow{ProgramLogo, "logo_korva_window.png",
                                                  QSize(153, 81), Qt::IgnoreAspectRatio};
inline constexpr ShownPicture MakerLogoInWindow{MakerLogo, "logo_maker_window.png", QSize(129, 65),
                                                Qt::KeepAspectRatio};
} // namespace picture

QPixmap ProgramPicture(const char* name);
QIcon PictureIcon(const char* name);

} // namespace korva
