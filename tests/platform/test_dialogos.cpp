// The real boxes behind the dialog seam: a message box's help button opens
// the topic and leaves the question to be answered; Alt with a letter is a
// box's access key or nothing, never text.
#include "platform/Ayuda.h"
#include "platform/Dialogos.h"
#include "support/Tecleo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Presses the button of the open message box whose text is `texto`, once it
// is open; then runs `despues`.
void PulsarAlAbrirse(const QString& texto, std::function<void()> despues = {})
{
    QTimer::singleShot(20, qApp, [texto, despues] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible()) continue;
            for (QAbstractButton* b : box->buttons())
                if (b->text() == texto) {
                    b->click();
                    if (despues) despues();
                    return;
                }
        }
        PulsarAlAbrirse(texto, despues);
    });
}

TEST(Dialogos, HelpButtonShowsTheTopicAndTheQuestionStays)
{
    Ayuda::Registro ayuda;
    // "Sí" once the help has been asked for, whenever the box opens.
    PulsarAlAbrirse(QStringLiteral("Ay&uda"), [] { PulsarAlAbrirse(QStringLiteral("&Sí")); });
    const int r =
        Dlg::MsgBox(QStringLiteral("¿Seguro?"), Dlg::vbYesNo | Dlg::vbMsgBoxHelpButton, QString(), nullptr, 680);
    EXPECT_EQ(r, Dlg::vbYes);
    EXPECT_EQ(ayuda.Contextos(), std::vector<int>{680});
}

TEST(Dialogos, ScriptRecordsTheHelpTopic)
{
    Dlg::Guion guion;
    guion.Boton(Dlg::vbNo);
    EXPECT_EQ(Dlg::MsgBox(QStringLiteral("x"), Dlg::vbYesNo | Dlg::vbMsgBoxHelpButton, QString(), nullptr, 750),
              Dlg::vbNo);
    EXPECT_EQ(guion.Ultima().contextoAyuda, 750);
    EXPECT_EQ(guion.Ultima().titulo, QStringLiteral("Tarvex"));
}

struct Tecla {
    Qt::Key tecla;
    Qt::KeyboardModifiers mod = Qt::NoModifier;
};

// Types `teclas`, one by one, where the focus of the box open then is: each
// once the box shows, has the keyboard and no button is held (an access key
// presses its button a moment before it clicks). A box still open at the
// deadline is closed, and the test fails.
void TeclearEnCaja(std::vector<Tecla> teclas)
{
    auto* reloj = new QTimer(qApp);
    auto desde = std::make_shared<QElapsedTimer>();
    desde->start();
    auto siguiente = std::make_shared<size_t>(0);
    QObject::connect(reloj, &QTimer::timeout, reloj, [=] {
        QWidget* caja = QApplication::activeModalWidget();
        if (desde->elapsed() > Tecleo::kPlazo) {
            reloj->deleteLater();
            ADD_FAILURE() << "the box was not answered by its keys in time";
            if (auto* d = qobject_cast<QDialog*>(caja)) d->reject();
            return;
        }
        if (*siguiente == teclas.size()) {
            if (!caja) reloj->deleteLater();
            return;
        }
        if (!caja || !caja->isVisible() || QApplication::activeWindow() != caja) return;
        for (QAbstractButton* b : caja->findChildren<QAbstractButton*>())
            if (b->isDown()) return;
        QWidget* foco = QApplication::focusWidget();
        if (!foco || foco->window() != caja) return;
        const Tecla t = teclas[(*siguiente)++];
        QTest::keyClick(foco, t.tecla, t.mod);
    });
    reloj->start(20);
}

// Alt with a key that is no button's access key types nothing and presses
// nothing, in every kind of box; a box's own access key presses its button.
TEST(Dialogos, AltWithALetterIsTheBoxsAccessKeyOrNothing)
{
    const Tecla altI{Qt::Key_I, Qt::AltModifier};
    const Tecla enter{Qt::Key_Return};
    struct Caso {
        const char* nombre;
        std::vector<Tecla> teclas;
        std::function<QString()> abrir; // shows the box; its answer
        const char* esperado;
        std::vector<int> ayuda; // help topics opened
    };
    const Caso casos[] = {
        {"input box: the proposed date kept",
         {altI, {Qt::Key_X, Qt::AltModifier}, enter},
         [] { return Dlg::InputBox(QStringLiteral("Fecha"), QString(), QStringLiteral("15/12/2026")); },
         "15/12/2026",
         {}},
        {"password box: the letters typed without Alt only",
         {{Qt::Key_A}, altI, {Qt::Key_B}, enter},
         [] { return Dlg::InputBoxClave(QStringLiteral("Clave")); },
         "ab",
         {}},
        {"message box: Alt+U its help, then Enter its only button",
         {altI, {Qt::Key_U, Qt::AltModifier}, enter},
         [] {
             return QString::number(Dlg::MsgBox(QStringLiteral("Aviso"), Dlg::vbOKOnly | Dlg::vbMsgBoxHelpButton,
                                                QString(), nullptr, 680));
         },
         "1",
         {680}},
        {"question, default Sí: Alt+N answers No",
         {altI, {Qt::Key_N, Qt::AltModifier}},
         [] { return QString::number(Dlg::MsgBox(QStringLiteral("¿Seguro?"), Dlg::vbYesNo)); },
         "7",
         {}},
        {"question, default No: Alt+S answers Sí",
         {altI, {Qt::Key_S, Qt::AltModifier}},
         [] { return QString::number(Dlg::MsgBox(QStringLiteral("¿Seguro?"), Dlg::vbYesNo | Dlg::vbDefaultButton2)); },
         "6",
         {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Ayuda::Registro ayuda;
        TeclearEnCaja(c.teclas);
        EXPECT_EQ(c.abrir().toStdString(), c.esperado);
        EXPECT_EQ(ayuda.Contextos(), c.ayuda);
        ASSERT_TRUE(Tecleo::Quietud());
    }
}

// The file and printer dialogs: Alt with a letter typed in their file-name
// box types nothing there.
TEST(Dialogos, AltWithALetterTypesNothingInTheFileAndPrinterDialogs)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("salida.pdf"));
    struct Caso {
        const char* nombre;
        const char* caja; // the file-name box's objectName
        std::function<void()> abrir;
    };
    const Caso casos[] = {
        {"open-file dialog with help", "fileNameEdit",
         [&] { Dlg::AbrirArchivo(QStringLiteral("Importar"), QStringLiteral("*.txt"), dir.path(), nullptr, 1160); }},
        {"printer dialog", "filename",
         [&] {
             QPrinter impresora;
             impresora.setOutputFormat(QPrinter::PdfFormat);
             impresora.setOutputFileName(pdf);
             Dlg::ElegirImpresora(impresora);
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QString antes, despues;
        QElapsedTimer desde;
        desde.start();
        QTimer reloj;
        QObject::connect(&reloj, &QTimer::timeout, &reloj, [&] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            auto* caja = d ? d->findChild<QLineEdit*>(QString::fromLatin1(c.caja)) : nullptr;
            if (!caja || !caja->isVisible() || QApplication::activeWindow() != d) {
                if (d && desde.elapsed() > Tecleo::kPlazo) d->reject();
                return;
            }
            reloj.stop();
            caja->setFocus();
            QTest::keyClicks(caja, QStringLiteral("ab"));
            antes = caja->text();
            QTest::keyClick(caja, Qt::Key_X, Qt::AltModifier);
            despues = caja->text();
            d->reject();
        });
        reloj.start(20);
        c.abrir();
        EXPECT_TRUE(antes.endsWith(QStringLiteral("ab"))) << antes.toStdString();
        EXPECT_EQ(despues.toStdString(), antes.toStdString());
        ASSERT_TRUE(Tecleo::Quietud());
    }
}

} // namespace
