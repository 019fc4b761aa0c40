/*
 * A flat list model of keywords, one check box per row. Keywords arrive in Windows-1251 and are
 * held as QStrings converted from UTF-8. They are converted back when the checked ones are read
 * out. m_texts and m_checked are parallel vectors of the same length, and SetKeywords replaces
 * both together inside a model reset. setData changes a row's text only when m_bEditable is set,
 * and its check state otherwise.
 */
#include "ui/keyword_list_model.h"

#include <algorithm>

#include "engine/charset.h"

namespace lze {

void CKeywordListModel::SetKeywords(const StringList& keywords, bool checked) {
    beginResetModel();
    m_texts.clear();
    m_texts.reserve(keywords.size());
    for (const std::string& keyword : keywords) {
        m_texts.push_back(QString::fromStdString(Windows1251ToUtf8(keyword)));
    }
    // Every row starts in the same state, the one passed in.
    m_checked.assign(keywords.size(), checked ? 1 : 0);
    endResetModel();
}

void CKeywordListModel::CheckAll() {
    // With no rows, index(rowCount() - 1) would be row -1, so the method returns without
    // signalling.
    if (m_checked.empty()) {
        return;
    }
    std::fill(m_checked.begin(), m_checked.end(), 1);
    emit dataChanged(index(0), index(rowCount() - 1), {Qt::CheckStateRole});
}

StringList CKeywordListModel::CheckedKeywords() const {
    StringList keywords;
    for (std::size_t row = 0; row < m_texts.size(); ++row) {
        if (m_checked[row]) {
            keywords.push_back(Utf8ToWindows1251(m_texts[row].toStdString()));
        }
    }
    return keywords;
}

// Converts the stored 1/0 flags row by row into bools, in row order.
std::vector<bool> CKeywordListModel::Checks() const {
    return std::vector<bool>(m_checked.begin(), m_checked.end());
}

int CKeywordListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_texts.size());
}

QVariant CKeywordListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const auto row = static_cast<std::size_t>(index.row());
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
        case Qt::ToolTipRole:
            return m_texts[row];
        case Qt::CheckStateRole:
            return m_checked[row] ? Qt::Checked : Qt::Unchecked;
        default:
            return {};
    }
}

bool CKeywordListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return false;
    }
    // simplified() also trims both ends and collapses runs of blanks. For example, "red", a line
    // break and "shoes" become "red shoes".
    if (role == Qt::EditRole && m_bEditable) {
        // One keyword per line: line breaks typed into an item would split it on export.
        m_texts[static_cast<std::size_t>(index.row())] = value.toString().simplified();
        emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
        return true;
    }
    if (role != Qt::CheckStateRole) {
        return false;
    }
    // Any value other than Qt::Checked, including Qt::PartiallyChecked, unchecks the row.
    m_checked[static_cast<std::size_t>(index.row())] = value.toInt() == Qt::Checked ? 1 : 0;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags CKeywordListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
    return m_bEditable ? flags | Qt::ItemIsEditable : flags;
}

}  // namespace lze
