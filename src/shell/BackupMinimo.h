#pragma once
// Stands in for the maintenance window while none is registered: a window
// named Frm_Backup whose closing ends the program.
#include <QWidget>

class Frm_BackupMinimo : public QWidget {
    Q_OBJECT
public:
    // Shows the one instance without waiting.
    static void Mostrar();
    static Frm_BackupMinimo* Instancia(); // nullptr when not shown

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    Frm_BackupMinimo();
};
