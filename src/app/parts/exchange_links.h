#pragma once
// The three links to the futures exchange's delayed-quote pages (live cattle, feeder cattle and
// Canadian dollar futures). The exchange's web host is a setting; the pages are opened in the
// desktop's browser.

#include "app/parts/link_label.h"

#include <QString>
#include <QUrl>
#include <functional>

namespace korva {

class KorvaSettings;
class UserPrompts;

// The exchange's public web host, used when the settings name none.
inline constexpr const char* kDefaultExchangeHost = "www.cmegroup.com";
// Where the settings file may name another host.
inline constexpr const char* kExchangeHostSection = "Section1";
inline constexpr const char* kExchangeHostKey = "ExchangeHost";

enum class ExchangeQuote { LiveCattle, FeederCattle, CanadianDollar };

// A plain host name, optionally with a port ("quotes.example.com", "localhost:8080"). Anything
// else (a scheme, a path, a query, blanks) is not accepted, so a setting cannot turn the links
// into another kind of address.
bool IsPlainHostName(const QString& host);
// The host the settings name when it is a plain host name; otherwise the default.
QString ExchangeHostFromSettings(const KorvaSettings& settings);

// http://<host>/trading/dta/del/delayed_quote.html?ProductSymbol=..&ProductFoiType=FUT&
// ProductVenue=R&ProductType=..
QUrl ExchangeQuoteUrl(const QString& host, ExchangeQuote quote);
// "<host>/...live cattle futures" and so on.
QString ExchangeLinkCaption(const QString& host, ExchangeQuote quote);

// Opens a web address with the desktop's browser; false when nothing opened it.
using WebOpener = std::function<bool(const QUrl&)>;

// One link: black and regular at rest, blue and bold while the pointer is over it or it has the
// keyboard focus; a click, Enter or Space opens its page, and says so in a "Warning" message when
// the desktop could not open it.
class ExchangeLink : public LinkLabel {
    Q_OBJECT

public:
    ExchangeLink(ExchangeQuote quote, UserPrompts& prompts, QWidget* parent = nullptr);

    void setHost(const QString& host);
    QUrl url() const { return ExchangeQuoteUrl(host_, quote_); }
    // Tests and other desktops replace the browser.
    void setOpener(WebOpener opener) { opener_ = std::move(opener); }
    bool isHighlighted() const { return isHot(); }

    // Opens the page (what a click does).
    void open();

private:
    ExchangeQuote quote_;
    UserPrompts& prompts_;
    QString host_ = QString::fromLatin1(kDefaultExchangeHost);
    WebOpener opener_;
};

} // namespace korva
