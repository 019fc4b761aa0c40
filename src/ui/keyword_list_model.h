// The results panel's check list: one row per keyword of the page shown, with its check mark.
#pragma once

#include <QAbstractListModel>
#include <QString>
#include <vector>

#include "engine/text.h"

namespace lze {

class CKeywordListModel : public QAbstractListModel {
    Q_OBJECT
  public:
    using QAbstractListModel::QAbstractListModel;

    // Replaces every row: keywords in the engine's code page, all checked or all unchecked.
    void SetKeywords(const StringList& keywords, bool checked);
    void CheckAll();
    // An editable list lets the user change a keyword's text in place; exports take the
    // texts as shown.
    void SetEditable(bool editable) { m_bEditable = editable; }

    // The checked keywords as shown, in list order, in the engine's code page.
    StringList CheckedKeywords() const;
    std::vector<bool> Checks() const;

    bool IsChecked(int row) const { return m_checked.at(static_cast<std::size_t>(row)) != 0; }
    const QString& Text(int row) const { return m_texts.at(static_cast<std::size_t>(row)); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  private:
    std::vector<QString> m_texts;
    std::vector<char> m_checked;
    bool m_bEditable = false;
};

}  // namespace lze
