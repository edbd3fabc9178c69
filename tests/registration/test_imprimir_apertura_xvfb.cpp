// The store-opening print clicked on a real X server (bare and under a window
// manager) as it was when it printed the wrong store: a click on the second
// store of the list, then a click on the page's "Imprimir". The page and its
// file carry the store clicked, and the window still shows it, chosen.
#include "ConImpresionCP01.h"
#include "helper_registro.h"
#include "platform/Cp1252.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/VSPrinter.h"
#include "registration/Frm_CP01.h"
#include "shell/MiModulo.h"
#include "support/BaseTemporal.h"
#include "support/EventosX.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class ImprimirAperturaX : public ConImpresionCP01EnX {};

// Two stores hang off one filing and the first is shown on opening, so clicking the second is a
// real change of store that the print must follow.
TEST_F(ImprimirAperturaX, TheStoreClickedIsTheStorePrintedAndFiled)
{
    const qlonglong cmd = NuevoContribuyente(base->Datos());
    const qlonglong previo =
        NuevoTramite(base->Datos(), cmd, QStringLiteral("1 - Inscripción"), QStringLiteral("11/01/2004"));
    // ASSERT_NO_FATAL_FAILURE stops the test here if the helper failed fatally, so nothing runs
    // against a filing missing a store.
    ASSERT_NO_FATAL_FAILURE(Tienda(previo, QStringLiteral("ALFA"), QStringLiteral("5")));
    ASSERT_NO_FATAL_FAILURE(Tienda(previo, QStringLiteral("ZETA"), QStringLiteral("7")));

    EntradaCP01 e;
    e.cmdId = cmd;
    e.personas = -1;
    e.tramiteElegido = QStringLiteral("4 - Apertura Comercio");
    e.menuCP01Id = QString::number(previo);
    Dlg::Guion apertura;
    Frm_CP01 f(e);
    f.show();
    f.Form_Activate();
    ASSERT_TRUE(EventosX::Activa(&f));
    ASSERT_EQ(f.Lst_Com->count(), 2);
    // ALFA shown before the click proves that a page later showing ZETA comes from the click.
    ASSERT_EQ(f.Fantasia(3)->text(), QStringLiteral("ALFA"));

    Dlg::Guion g;
    // These are the answers to the print's questions: the presentation date, Yes, and an A4
    // printer that is accepted.
    g.Texto(QStringLiteral("09/11/2004")).Boton(Dlg::vbYes).Impresora([](QPrinter& p) {
        p.setPageSize(QPageSize(QPageSize::A4));
        return true;
    });
    QListWidgetItem* zeta = f.Lst_Com->findItems(QStringLiteral("ZETA"), Qt::MatchExactly).value(0);
    ASSERT_NE(zeta, nullptr);
    // The click lands at the centre of ZETA's rectangle in viewport coordinates, as a real X event
    // and not a direct selection.
    ASSERT_TRUE(EventosX::ClicEn(f.Lst_Com->viewport(), f.Lst_Com->visualItemRect(zeta).center()));
    // The test waits for the page to show ZETA before pressing "Imprimir", so the print starts
    // from the store shown.
    ASSERT_TRUE(EventosX::Esperar([&] { return f.Fantasia(3)->text() == QLatin1String("ZETA"); }));
    ASSERT_TRUE(EventosX::Clic(f.Cmd_ImpAperCom));
    // On a timeout, the script's collected messages tell which question stopped the print.
    ASSERT_TRUE(EventosX::Esperar([&] { return f.VSPrinter1->PageCount() == 1; }))
        << g.Mensajes().join(" | ").toStdString();

    const PaginaImpresa& p = f.VSPrinter1->Pagina(0);
    for (const char* t : {"ZETA", "ACTIVIDAD ZETA", "7"})
        EXPECT_NE(p.BuscarTexto(QString::fromLatin1(t)), nullptr) << t;
    for (const char* t : {"ALFA", "ACTIVIDAD ALFA"}) EXPECT_EQ(p.BuscarTexto(QString::fromLatin1(t)), nullptr) << t;
    QFile archivo(base->Carpeta() + QStringLiteral("/Archivos/CP01_2500000000.txt"));
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    // trimmed() drops the trailing newline, then the bytes are decoded from Cp1252 and unmasked
    // with the same number the file is named after.
    const QString linea =
        MiModulo::Desenmascara(Cp1252::Decodificar(archivo.readAll().trimmed()), QStringLiteral("2500000000"));
    EXPECT_TRUE(linea.contains(QStringLiteral("|ZETA|"))) << linea.toStdString();
    EXPECT_FALSE(linea.contains(QStringLiteral("ALFA"))) << linea.toStdString();
    // After printing, the list still has ZETA chosen and the page still shows it.
    ASSERT_NE(f.Lst_Com->currentItem(), nullptr);
    EXPECT_EQ(f.Lst_Com->currentItem()->text(), QStringLiteral("ZETA"));
    EXPECT_EQ(f.Fantasia(3)->text(), QStringLiteral("ZETA"));
}

} // namespace
