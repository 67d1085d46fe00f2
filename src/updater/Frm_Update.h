#pragma once

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace tarvix {

// Frm_Update ("Actualizare Tarvix"): the updater's one window. It starts with the server,
// common database, login and report folder of the main program's settings and the folder the
// programs are installed in; the user picks the update package's folder. "OK - Porneste
// Actualizare" runs one update (updater::runUpdate), after which only "IESIRE" is left.
class Frm_Update : public QWidget {
    Q_OBJECT
public:
    explicit Frm_Update(QWidget* parent = nullptr);

    // The release key the package must be signed with; tests give their own.
    void setPublicKey(const QByteArray& key) { m_publicKey = key; }

private:
    void serverChanged();
    void choosePackage();
    void runUpdate();

    QLineEdit* m_server;
    QLineEdit* m_common;
    QLineEdit* m_user;
    QLineEdit* m_password;
    QCheckBox* m_localOnly;
    QLineEdit* m_program;
    QLineEdit* m_reports;
    QLineEdit* m_package;
    QPushButton* m_update;
    QPushButton* m_exit;
    QByteArray m_publicKey;
};

} // namespace tarvix
