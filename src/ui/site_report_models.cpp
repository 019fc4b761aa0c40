/*
 * Presents the shared site report as Qt table models, one over its keywords and one over its
 * pages, where row r is always entry r of the report. The base class holds the report, the row
 * count and the translated headings, and answers Qt's shape queries. The two subclasses render
 * cells and implement Compare and Matches, which the dialog's sort proxy calls instead of reading
 * display text. Phrases, sources, addresses and status texts are converted to QString once in the
 * constructors and kept in vectors indexed like the report. Later data, sort and filter calls then
 * only index into them.
 */
#include "ui/site_report_models.h"

#include "engine/charset.h"
#include "pipeline/keyword_sources.h"

namespace lze {

namespace {

// Above every HTTP status.
constexpr long kNoAnswerSortKey = 1000;

// A three-way comparison built only on operator<. For example, Order(3, 5) is -1, Order(5, 3) is 1
// and Order(5, 5) is 0.
template <typename T>
int Order(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

QString FromEngineText(const std::string& text) {
    return QString::fromStdString(Windows1251ToUtf8(text));
}

// The string_views are read with their explicit length, so none of them needs a terminating null.
QString SourcesText(std::uint16_t sources) {
    QStringList names;
    for (std::string_view name : KeywordSourceNames(sources)) {
        names.append(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
    }
    return names.join(QLatin1Char(' '));
}

// Joins the code and the failure text. For example, 404 with a failure "x" gives "404 x", 0 with
// "x" gives "x", and neither gives an empty cell.
QString StatusText(const CReportPage& page) {
    QString text = page.status > 0 ? QString::number(page.status) : QString();
    if (!page.failure.empty()) {
        if (!text.isEmpty()) {
            text += QLatin1Char(' ');
        }
        text += FromEngineText(page.failure);
    }
    return text;
}

// Translates the English headings in the order given; that order has to match the model's EColumn
// enum.
std::vector<QString> Headers(const TextFn& translate,
                             std::initializer_list<const char*> englishTexts) {
    std::vector<QString> headers;
    for (const char* text : englishTexts) {
        headers.push_back(translate(text));
    }
    return headers;
}

// Right-aligns numbers and left-aligns text, both centred vertically.
QVariant Alignment(bool number) {
    return QVariant::fromValue(Qt::Alignment(number ? Qt::AlignRight | Qt::AlignVCenter
                                                    : Qt::AlignLeft | Qt::AlignVCenter));
}

}  // namespace

// The row count is fixed here. The report is const and shared, so its sizes cannot change under
// the model.
CReportTableModel::CReportTableModel(std::shared_ptr<const CSiteReport> report, std::size_t rows,
                                     std::vector<QString> headers, QObject* parent)
    : QAbstractTableModel(parent),
      m_report(std::move(report)),
      m_nRows(rows),
      m_headers(std::move(headers)) {}

// A valid parent has no children: the table is flat, so the view never offers to expand a row.
int CReportTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_nRows);
}

int CReportTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_headers.size());
}

// Only horizontal display headings are given; vertical headers, other roles and out-of-range
// sections get an empty QVariant.
QVariant CReportTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        static_cast<std::size_t>(section) >= m_headers.size()) {
        return {};
    }
    return m_headers[static_cast<std::size_t>(section)];
}

// Rejects invalid indexes, indexes of another model (such as a proxy index) and rows past the end,
// so the data methods can then index the report and the cached vectors directly.
std::optional<std::size_t> CReportTableModel::RowOf(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != this || index.row() >= rowCount()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(index.row());
}

// Fills m_phrases and m_sources in report order, so element i of each matches keywords[i].
CReportKeywordsModel::CReportKeywordsModel(std::shared_ptr<const CSiteReport> report,
                                           const TextFn& translate, QObject* parent)
    : CReportTableModel(report, report->keywords.size(),
                        Headers(translate, {"Phrase", "Pages", "Frequency", "Sources"}), parent) {
    m_phrases.reserve(m_report->keywords.size());
    m_sources.reserve(m_report->keywords.size());
    for (const CReportKeyword& keyword : m_report->keywords) {
        m_phrases.push_back(FromEngineText(keyword.phrase));
        m_sources.push_back(SourcesText(keyword.sources));
    }
}

QVariant CReportKeywordsModel::data(const QModelIndex& index, int role) const {
    const std::optional<std::size_t> at = RowOf(index);
    if (!at) {
        return {};
    }
    const std::size_t row = *at;
    const CReportKeyword& keyword = m_report->keywords[row];
    // Alignment is answered before the display check, so the Pages and Frequency columns are
    // right-aligned.
    if (role == Qt::TextAlignmentRole) {
        return Alignment(index.column() == Pages || index.column() == Frequency);
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    switch (index.column()) {
        case Phrase:
            return m_phrases[row];
        case Pages:
            return QString::number(keyword.pages);
        case Frequency:
            // Tag-only phrases have no count: the cell stays empty rather than "0".
            return keyword.frequency > 0 ? QString::number(keyword.frequency) : QString();
        case Sources:
            return m_sources[row];
    }
    return {};
}

int CReportKeywordsModel::Compare(int column, std::size_t a, std::size_t b) const {
    const CReportKeyword& x = m_report->keywords[a];
    const CReportKeyword& y = m_report->keywords[b];
    switch (column) {
        case Phrase:
            // The report holds its keywords in byte order.
            return Order(a, b);
        case Pages:
            return Order(x.pages, y.pages);
        case Frequency:
            return Order(x.frequency, y.frequency);
        // Compares the space-joined source names as QStrings, that is, by UTF-16 code units and
        // with case.
        case Sources:
            return m_sources[a].compare(m_sources[b]);
    }
    return 0;
}

// Only the phrase is searched, as a case-insensitive substring.
bool CReportKeywordsModel::Matches(std::size_t row, const QString& text) const {
    return m_phrases[row].contains(text, Qt::CaseInsensitive);
}

CReportPagesModel::CReportPagesModel(std::shared_ptr<const CSiteReport> report,
                                     const TextFn& translate, QObject* parent)
    : CReportTableModel(report, report->pages.size(),
                        Headers(translate, {"Address", "Depth", "Keywords", "Inbound Links",
                                            "Outbound Links", "Link Score", "Status"}),
                        parent) {
    m_addresses.reserve(m_report->pages.size());
    m_statuses.reserve(m_report->pages.size());
    for (const CReportPage& page : m_report->pages) {
        m_addresses.push_back(FromEngineText(page.address));
        m_statuses.push_back(StatusText(page));
    }
}

QVariant CReportPagesModel::data(const QModelIndex& index, int role) const {
    const std::optional<std::size_t> at = RowOf(index);
    if (!at) {
        return {};
    }
    const std::size_t row = *at;
    const CReportPage& page = m_report->pages[row];
    if (role == Qt::TextAlignmentRole) {
        // Every column but Address and Status holds a number and is right-aligned.
        return Alignment(index.column() != Address && index.column() != Status);
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    switch (index.column()) {
        case Address:
            return m_addresses[row];
        case Depth:
            return QString::number(page.depth);
        case Keywords:
            return QString::number(page.keywords);
        case Inbound:
            return QString::number(page.inbound);
        case Outbound:
            return QString::number(page.outbound);
        case LinkScore:
            // Shows up to 4 significant digits; for example, 0.123456 shows as "0.1235".
            return QString::number(page.linkScore, 'g', 4);
        case Status:
            return m_statuses[row];
    }
    return {};
}

int CReportPagesModel::Compare(int column, std::size_t a, std::size_t b) const {
    const CReportPage& x = m_report->pages[a];
    const CReportPage& y = m_report->pages[b];
    // By status; pages that had no answer after every answered one.
    auto statusKey = [](const CReportPage& page) {
        return page.status > 0 ? page.status : kNoAnswerSortKey;
    };
    switch (column) {
        case Address:
            // Addresses compare as QStrings, by UTF-16 code units and with case.
            return m_addresses[a].compare(m_addresses[b]);
        case Depth:
            return Order(x.depth, y.depth);
        case Keywords:
            return Order(x.keywords, y.keywords);
        case Inbound:
            return Order(x.inbound, y.inbound);
        case Outbound:
            return Order(x.outbound, y.outbound);
        case LinkScore:
            return Order(x.linkScore, y.linkScore);
        case Status:
            return Order(statusKey(x), statusKey(y));
    }
    return 0;
}

// Only the address is searched, as a case-insensitive substring.
bool CReportPagesModel::Matches(std::size_t row, const QString& text) const {
    return m_addresses[row].contains(text, Qt::CaseInsensitive);
}

}  // namespace lze
