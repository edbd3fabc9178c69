// The agent-numbers window on a real X server, typed with real key events:
// the focus coming back from a real message box (the help's) into an empty
// agent-number box must leave it as it leaves it otherwise, so a save of
// one number alone stands.
#include "agents/Frm_Claves.h"
#include "helper_semilla_declaracion.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/MaskEdBox.h"
#include "shell/AyudaShell.h"
#include "shell/MiModulo.h"
#include "support/BaseTemporal.h"
#include "support/EventosX.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QStyleHints>
#include <gtest/gtest.h>
#include <memory>

namespace {

class ClavesX : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        REQUIERE_EVENTOS_X();
        ConBaseTemporal::SetUp();
        // The help is looked for where there is none: F1 shows the program's
        // message that it is missing, a real box the user closes.
        pathAnterior = MiModulo::MiPath;
        MiModulo::MiPath = base->Carpeta() + QStringLiteral("/");
        AyudaShell::Instalar();
    }
    void TearDown() override
    {
        f.reset();
        MiModulo::MiPath = pathAnterior;
        if (base) ConBaseTemporal::TearDown();
    }
    // A taxpayer without agent numbers, with its registration filing.
    void Abrir()
    {
        cmd = SemillaDeclaracion::Contribuyente(base->Datos(), "AGENTE SA");
        cp01 = SemillaDeclaracion::Inscripcion(base->Datos(), cmd, QDate(2003, 1, 10), 1);
        EntradaClaves e;
        e.cmdId = cmd;
        e.contribuyente = QStringLiteral("  AGENTE SA");
        e.cp01Id = QString::number(cp01);
        f = std::make_unique<Frm_Claves>(e);
        f->show();
        ASSERT_TRUE(EventosX::Activa(f.get()));
    }
    // The two numbers as stored.
    QStringList Cmd() { return SemillaDeclaracion::NumerosDeAgente(base->Crudo(), cmd); }
    QString pathAnterior;
    qlonglong cmd = 0, cp01 = 0;
    std::unique_ptr<Frm_Claves> f;
};

// One number typed, the focus taken on into the other (empty) box, F1 there
// and the help's message closed (or, where the help is installed, its window
// shown and the user clicking back on "Guardar"), then "Guardar": the number
// alone is stored. The click on "Guardar" may come as the second of a double
// click (a click in the help at the same place just before): the button
// takes it as its press, and the window comes back as for a single click.
TEST_F(ClavesX, OneNumberSavedAfterTheHelpInTheEmptyBox)
{
    struct Caso {
        int tecleada; // the box typed in
        const char* hacia; // the key that takes the focus to the other box
        bool ayudaInstalada; // F1 opens the help's window rather than a message
        bool dobleClic; // the click on "Guardar" comes as a double click
        QStringList guardado;
    };
    const Caso casos[] = {
        {0, "Tab", false, false, {"4321/5", ""}},
        {1, "shift+Tab", false, false, {"", "4321/5"}},
        {0, "Tab", true, false, {"4321/5", ""}},
        {1, "shift+Tab", true, false, {"", "4321/5"}},
        {0, "Tab", true, true, {"4321/5", ""}},
        {1, "shift+Tab", true, true, {"", "4321/5"}},
    };
    const int intervalo = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("box %1, help %2, double click %3")
                         .arg(c.tecleada)
                         .arg(c.ayudaInstalada)
                         .arg(c.dobleClic)
                         .toStdString());
        QDir carpeta(base->Carpeta());
        if (c.ayudaInstalada) {
            carpeta.mkpath(QStringLiteral("Ayuda"));
            for (const char* pagina : {"index.html", "910.html"}) {
                QFile html(carpeta.filePath(QStringLiteral("Ayuda/") + QLatin1String(pagina)));
                ASSERT_TRUE(html.open(QIODevice::WriteOnly));
                html.write("<html><body>Autorizaciones</body></html>");
            }
        }
        Abrir();
        Dlg::Guion guion;
        guion.cajaReal = [](const Dlg::Pregunta& p) {
            return p.texto.startsWith(QStringLiteral("No se encontró la ayuda"));
        };
        MaskEdBox* tecleada = f->IngBrut[c.tecleada];
        MaskEdBox* vacia = f->IngBrut[1 - c.tecleada];
        ASSERT_TRUE(EventosX::Enfocar(tecleada));
        ASSERT_TRUE(EventosX::Escribir(QStringLiteral("43215")));
        ASSERT_TRUE(EventosX::Teclas({QString::fromLatin1(c.hacia)}));
        ASSERT_TRUE(EventosX::Esperar([&] { return QApplication::focusWidget() == vacia; }));
        EXPECT_EQ(tecleada->Text(), "4321/5");

        if (c.ayudaInstalada) {
            ASSERT_TRUE(EventosX::Teclas({QStringLiteral("F1")}));
            QWidget* ayuda = nullptr;
            ASSERT_TRUE(EventosX::Esperar([&] {
                ayuda = QApplication::activeWindow();
                return ayuda && ayuda->objectName() == QLatin1String("Frm_Ayuda");
            }));
            if (c.dobleClic) {
                // The user clicks in the help, its corner lying over
                // "Guardar", then, the help moved aside, on "Guardar": however
                // slow, a double click (the click on the help's middle first
                // makes the one over "Guardar" a first click).
                QGuiApplication::styleHints()->setMouseDoubleClickInterval(60000);
                const QPoint boton = f->Command1->mapToGlobal(f->Command1->rect().center());
                // Its page over the button (under a window manager, not its
                // title bar, whose corner opens the window manager's menu).
                const QPoint marco = ayuda->geometry().topLeft() - ayuda->frameGeometry().topLeft();
                ayuda->move(boton - QPoint(10, 10) - marco);
                // Where the X server has it (a window manager moves it a moment later).
                ASSERT_TRUE(EventosX::Esperar([&] {
                    return QApplication::topLevelAt(boton) == ayuda && ayuda->geometry().contains(boton);
                }));
                ASSERT_TRUE(EventosX::Clic(ayuda));
                ASSERT_TRUE(EventosX::Clic(f->Command1));
                ASSERT_EQ(QApplication::activeWindow(), ayuda);
                ASSERT_EQ(Cmd(), QStringList({"", ""}));
            }
            // Out of the way of the button the user clicks next, once the X
            // server has it there (a window manager moves it a moment later).
            // Placed from the button (the window's frame, under a window
            // manager, is not known to Qt at once).
            const QPoint boton = f->Command1->mapToGlobal(f->Command1->rect().center());
            ayuda->move(f->mapToGlobal(QPoint(0, 0)).x(), boton.y() + 100);
            ASSERT_TRUE(EventosX::Esperar([&] { return QApplication::topLevelAt(boton) == f.get(); }));
            EXPECT_TRUE(guion.Mensajes().isEmpty());
        } else {
            const int antes = EventosX::Cajas();
            EventosX::ResponderCaja();
            ASSERT_TRUE(EventosX::Teclas({QStringLiteral("F1")}));
            ASSERT_TRUE(
                EventosX::Esperar([&] { return EventosX::Cajas() > antes && !QApplication::activeModalWidget(); }));
            ASSERT_EQ(guion.Mensajes().size(), 1);
        }
        guion.Olvidar();

        ASSERT_TRUE(EventosX::Clic(f->Command1));
        // Saved, the focus goes to "Salir"; refused, a message says why.
        ASSERT_TRUE(EventosX::Esperar([&] { return f->focusWidget() == f->Cmd_Aceptar || !guion.Mensajes().isEmpty(); }));
        EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(" | ").toStdString();
        EXPECT_EQ(Cmd(), c.guardado);
        EXPECT_EQ(vacia->Text(), "");
        f.reset();
        AyudaShell::CierraAyuda();
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(intervalo);
    }
}

} // namespace
