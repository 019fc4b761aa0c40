// The harvest bar: "Harvest from" [address] "then dig" [depth] "clicks deep into the web site"
// [Go].
#pragma once

#include <QToolBar>

class QSpinBox;
class QToolButton;

namespace lze {

class CLumoraZadozidEzerivuveApp;
class CAddressCombo;

class CHarvestBar : public QToolBar {
    Q_OBJECT
  public:
    explicit CHarvestBar(const CLumoraZadozidEzerivuveApp& app, QWidget* parent = nullptr);

    CAddressCombo& AddressCombo() const { return *m_pAddress; }
    int Depth() const;
    void SetDepth(int depth);

  signals:
    // The Go button, or Enter in the address line or the depth box.
    void GoRequested();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    CAddressCombo* m_pAddress;
    QSpinBox* m_pDepth;
    QToolButton* m_pGo;
};

}  // namespace lze
