// The site report as two tables for the window: one row per keyword, one per visited page.
// Texts are converted to UTF-8 once, when the model is made, so sorting and filtering a large
// report never converts again.
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "web/site_report.h"

namespace lze {

// The window text of an English text.
using TextFn = std::function<QString(const char*)>;

// What both tables share: the report, one row per entry, translated column headings.
class CReportTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Rows a and b by the column's figure (numbers as numbers, phrases in byte order): below,
    // at or above 0. Sorting a large report asks this a few million times.
    virtual int Compare(int column, std::size_t a, std::size_t b) const = 0;
    // Whether the row's phrase or address holds the text, in any case.
    virtual bool Matches(std::size_t row, const QString& text) const = 0;

  protected:
    CReportTableModel(std::shared_ptr<const CSiteReport> report, std::size_t rows,
                      std::vector<QString> headers, QObject* parent);
    // The row of a valid index of this model, or nothing.
    std::optional<std::size_t> RowOf(const QModelIndex& index) const;

    std::shared_ptr<const CSiteReport> m_report;

  private:
    std::size_t m_nRows;
    std::vector<QString> m_headers;
};

class CReportKeywordsModel : public CReportTableModel {
    Q_OBJECT
  public:
    enum EColumn { Phrase, Pages, Frequency, Sources, ColumnCount };

    CReportKeywordsModel(std::shared_ptr<const CSiteReport> report, const TextFn& translate,
                         QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role) const override;
    int Compare(int column, std::size_t a, std::size_t b) const override;
    bool Matches(std::size_t row, const QString& text) const override;

  private:
    std::vector<QString> m_phrases;
    std::vector<QString> m_sources;
};

class CReportPagesModel : public CReportTableModel {
    Q_OBJECT
  public:
    enum EColumn { Address, Depth, Keywords, Inbound, Outbound, LinkScore, Status, ColumnCount };

    CReportPagesModel(std::shared_ptr<const CSiteReport> report, const TextFn& translate,
                      QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role) const override;
    int Compare(int column, std::size_t a, std::size_t b) const override;
    bool Matches(std::size_t row, const QString& text) const override;

  private:
    std::vector<QString> m_addresses;
    std::vector<QString> m_statuses;
};

}  // namespace lze
