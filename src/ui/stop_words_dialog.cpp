#include "ui/stop_words_dialog.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "ui/app.h"

namespace lze {

CStopWordsDialog::CStopWordsDialog(const CLumoraZadozidEzerivuveApp& app, bool stopWords,
                                   const QString& text, QWidget* parent)
    : QDialog(parent), m_pEdit(new QPlainTextEdit(text, this)) {
    setWindowTitle(app.Translate(stopWords ? "Edit Stop Words" : "Edit Filters"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pEdit);
    layout->addWidget(buttons);
}

QString CStopWordsDialog::Text() const {
    return m_pEdit->toPlainText();
}

}  // namespace lze
