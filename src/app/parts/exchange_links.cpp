/*
 * Turns a host name and a choice of quote into a web address, a caption and a clickable label.
 * Both the address and the caption take their product details from one lookup, so they cannot
 * disagree about the product. The host is checked where it is read from the settings, where an
 * address is built and where a link is given one, and the default replaces it whenever the check
 * fails. A link keeps only its host and quote and works out its address anew each time it is
 * needed.
 */
#include "app/parts/exchange_links.h"

#include "app/desktop/settings.h"
#include "ports/user_prompts.h"

#include <QDesktopServices>
#include <QRegularExpression>
#include <QUrlQuery>

namespace korva {
namespace {

struct QuotePage {
    const char* symbol;
    const char* productType;
    const char* caption;
};

QuotePage PageOf(ExchangeQuote quote) {
    switch (quote) {
    case ExchangeQuote::LiveCattle:
        return {"LC", "com", "live cattle futures"};
    case ExchangeQuote::FeederCattle:
        return {"FC", "com", "feeder cattle futures"};
    case ExchangeQuote::CanadianDollar:
        return {"CD", "cur", "canadian dollar futures"};
    }
    // Reached only by a value outside the enumerators, which is treated as live cattle.
    return {"LC", "com", "live cattle futures"};
}

// Black and regular at rest, blue and bold when hot, as the desktop's own links.
LinkLook ExchangeLook() {
    LinkLook look;
    look.rest = QColor(Qt::black);
    look.hot = QColor(Qt::blue);
    look.boldAtRest = false;
    look.underlined = false;
    look.restWhenLeft = false;
    return look;
}

} // namespace

bool IsPlainHostName(const QString& host) {
    static const QRegularExpression plain(
        QStringLiteral("^[A-Za-z0-9](?:[A-Za-z0-9-]{0,62})(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]{0,62}))*"
                       "(?::[0-9]{1,5})?$"));
    return host.size() <= 253 && plain.match(host).hasMatch();
}

QString ExchangeHostFromSettings(const KorvaSettings& settings) {
    // Trimmed before the check, which refuses blanks: a host with stray spaces around it is still
    // used. An empty setting fails the pattern and gives the default.
    const QString host =
        settings
            .text(QString::fromLatin1(kExchangeHostSection), QString::fromLatin1(kExchangeHostKey),
                  QString::fromLatin1(kDefaultExchangeHost))
            .trimmed();
    return IsPlainHostName(host) ? host : QString::fromLatin1(kDefaultExchangeHost);
}

QUrl ExchangeQuoteUrl(const QString& host, ExchangeQuote quote) {
    const QuotePage page = PageOf(quote);
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    const QString safeHost =
        IsPlainHostName(host) ? host : QString::fromLatin1(kDefaultExchangeHost);
    // QUrl takes host and port separately. For "localhost:8080" the colon is at 9, giving host
    // "localhost" and port 8080; without a colon no port is set.
    const qsizetype colon = safeHost.indexOf(u':');
    url.setHost(colon < 0 ? safeHost : safeHost.left(colon));
    if (colon >= 0)
        url.setPort(safeHost.mid(colon + 1).toInt());
    url.setPath(QStringLiteral("/trading/dta/del/delayed_quote.html"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("ProductSymbol"), QString::fromLatin1(page.symbol));
    query.addQueryItem(QStringLiteral("ProductFoiType"), QStringLiteral("FUT"));
    query.addQueryItem(QStringLiteral("ProductVenue"), QStringLiteral("R"));
    query.addQueryItem(QStringLiteral("ProductType"), QString::fromLatin1(page.productType));
    url.setQuery(query);
    return url;
}

QString ExchangeLinkCaption(const QString& host, ExchangeQuote quote) {
    return host + QStringLiteral("/...") + QString::fromLatin1(PageOf(quote).caption);
}

ExchangeLink::ExchangeLink(ExchangeQuote quote, UserPrompts& prompts, QWidget* parent)
    : LinkLabel(QString(), parent, ExchangeLook()), quote_(quote), prompts_(prompts),
      opener_([](const QUrl& url) { return QDesktopServices::openUrl(url); }) {
    setTextFormat(Qt::PlainText);
    // The base was given an empty text, so this call fills in the caption, the tooltip and the
    // spoken name for the default host.
    setHost(host_);
    connect(this, &LinkLabel::clicked, this, &ExchangeLink::open);
}

void ExchangeLink::setHost(const QString& host) {
    // Stored before the rest, because `url()` builds the tooltip's address from `host_`.
    host_ = IsPlainHostName(host) ? host : QString::fromLatin1(kDefaultExchangeHost);
    setText(ExchangeLinkCaption(host_, quote_));
    setToolTip(url().toString());
    // Read as what it quotes and where, not as the shortened address it shows.
    setAccessibleName(
        QStringLiteral("%1 at %2").arg(QString::fromLatin1(PageOf(quote_).caption), host_));
}

void ExchangeLink::open() {
    if (!opener_(url()))
        prompts_.showMessage("Warning", "The web page " + url().toString().toStdString() +
                                            " could not be opened: no web browser was found.");
}

} // namespace korva
