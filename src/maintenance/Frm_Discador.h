#pragma once
// The dial-up window: dials one of the system's phone-book entries so that the
// web update can run on a machine without a permanent connection. Once the
// connection is up it hides itself and starts the update in the backup window.
#include <QWidget>

class Discador;
class Frm_Backup;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class Frm_Discador : public QWidget {
    Q_OBJECT
public:
    explicit Frm_Discador(Frm_Backup* backup);

    QListWidget* PhoneEntry = nullptr;
    QLineEdit* PhoneNumber = nullptr;
    QLineEdit* Username = nullptr;
    QLineEdit* Password = nullptr;
    QLineEdit* Domain = nullptr;
    QPushButton* ActionButton = nullptr;
    QPushButton* Command1 = nullptr;
    QLabel* Lab_Status = nullptr;
    Discador* Dialer1 = nullptr;

    void Form_Activate();
    void PhoneEntry_Click();
    void ActionButton_Click();
    void Command1_Click();

protected:
    void changeEvent(QEvent* e) override;

private:
    void Dialer1_Connected();
    void Dialer1_Disconnected();
    void Dialer1_StateChanged(int estado);

    Frm_Backup* backup_;
};
