// The payment window as an agent uses it: shown, typed into with keys, left
// with Tab and clicked, so that focus changes and recomputations run as they
// do at a desk.
#include "agents/Frm_ARP.h"
#include "agents/Frm_AgenRet.h"
#include "helper_agentes.h"
#include "helper_capturas.h"
#include "helper_pagos.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/MaskEdBox.h"
#include "platform/Regional.h"
#include "platform/VSPrinter.h"
#include "shell/MiModulo.h"
#include "support/BaseTemporal.h"
#include "support/Modal.h"
#include "support/SqliteCrudo.h"
#include "support/Tecleo.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

namespace {

void eventos()
{
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

std::function<bool(QPrinter&)> A4()
{
    return [](QPrinter& p) {
        p.setPageSize(QPageSize(QPageSize::A4));
        return true;
    };
}

class PagosEnUso : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        ConBaseTemporal::SetUp();
        Ventana::FijarLineaDeComandos(QString());
        Entorno::FijarHoy(QDate(2005, 1, 5));
        a = NuevoAgente(base->Datos(), QStringLiteral("AGENTE DE PRUEBA SA"), QStringLiteral("2301/9"));
    }
    void TearDown() override
    {
        f.reset();
        Entorno::FijarHoy(QDate());
        Entorno::FijarRnd({});
        MiModulo::MiPath.clear();
        ConBaseTemporal::TearDown();
    }
    void Abrir()
    {
        EntradaARP e;
        e.cmdId = a.cmd;
        e.contribuyente = QStringLiteral("  AGENTE DE PRUEBA SA");
        e.cp01Id = QString::number(a.cp01);
        f = std::make_unique<Frm_ARP>(e);
        f->resize(1024, 700);
        f->show();
        f->activateWindow();
        eventos();
    }
    // Goes into a box as a click does, replaces its text with keys and leaves it with Tab.
    void Teclear(QLineEdit* caja, const QString& texto)
    {
        caja->setFocus(Qt::MouseFocusReason);
        eventos();
        caja->selectAll();
        QTest::keyClick(caja, Qt::Key_Backspace);
        if (!texto.isEmpty()) QTest::keyClicks(caja, texto);
        QTest::keyClick(caja, Qt::Key_Tab);
        eventos();
    }
    int Filas() { return base->Crudo().Valor(QStringLiteral("SELECT COUNT(*) FROM Form_ARP")).toInt(); }
    // The indices of December 2004 and a withholding of 1.000,00 in November,
    // then the window open.
    void AbrirConRetencionDeNoviembre()
    {
        AccesoDatos& d = base->Datos();
        PonerIndice(d, QDate(2004, 12, 15), 10);
        PonerIndice(d, QDate(2004, 12, 9), 10);
        Retener(d, a.cp01, QDate(2004, 11, 3), 1000);
        Abrir();
    }

    Regional::Alcance perfil{Regional::Perfil{}};
    Agente a;
    std::unique_ptr<Frm_ARP> f;
};

} // namespace

// A period typed, emptied and typed again is the period of the payment: the
// save stores it and the slip prints.
TEST_F(PagosEnUso, PeriodoVueltoATeclearGuardaEImprime)
{
    Dlg::Guion g;
    AbrirConRetencionDeNoviembre();
    Teclear(f->MaskDesde, QStringLiteral("112004"));
    EXPECT_EQ(f->MaskDesde->Text(), QStringLiteral("11/2004"));
    Teclear(f->MaskDesde, QString());
    EXPECT_TRUE(f->Fecha(100)->text().isEmpty());
    Teclear(f->MaskDesde, QStringLiteral("112004"));
    EXPECT_EQ(f->MaskHasta->Text(), QStringLiteral("11/2004"));
    Teclear(f->Fecha(0), QStringLiteral("09/12/2004"));
    EXPECT_EQ(f->Numero(100)->text(), QStringLiteral("1.000,00"));
    Teclear(f->Numero(2), QStringLiteral("1000"));
    QTest::mouseClick(f->Cmd_Guardar, Qt::LeftButton);
    eventos();
    EXPECT_TRUE(g.Mensajes().isEmpty()) << g.Mensajes().join(QStringLiteral(" | ")).toStdString();
    ASSERT_EQ(Filas(), 1);
    EXPECT_EQ(base->Crudo().Valor(QStringLiteral("SELECT Arp_Hasta FROM Form_ARP")).toInt(),
              QDate(1899, 12, 30).daysTo(QDate(2004, 11, 30)));

    // The stored payments' list: Enter with an entry chosen goes on to the
    // fields and loads nothing over what the screen holds.
    QTest::mouseClick(f->Cmb_Buscar, Qt::LeftButton);
    eventos();
    ASSERT_EQ(f->Cbox_Buscar->count(), 1);
    const QString pago = f->ARP_ID->text();
    EXPECT_EQ(f->Fecha(0)->text(), QStringLiteral("09/12/2004"));
    f->Fecha(0)->setText(QStringLiteral("10/12/2004"));
    f->Cbox_Buscar->setFocus(Qt::OtherFocusReason);
    eventos();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    eventos();
    EXPECT_FALSE(f->Cbox_Buscar->view()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f->Text1(0));
    EXPECT_EQ(f->ARP_ID->text(), pago);
    EXPECT_EQ(f->Fecha(0)->text(), QStringLiteral("10/12/2004"));
    f->Fecha(0)->setText(QStringLiteral("09/12/2004"));

    // The slip of the stored payment.
    g.Olvidar();
    g.Boton(Dlg::vbYes).Impresora(A4());
    QTest::mouseClick(f->Cmd_PrintPago[1], Qt::LeftButton);
    eventos();
    EXPECT_EQ(f->VSPrinter1()->PageCount(), 1);
}

// A negative total is painted red, also on the grey of a locked box.
TEST_F(PagosEnUso, TotalNegativoEnRojo)
{
    AccesoDatos& d = base->Datos();
    PonerIndice(d, QDate(2004, 12, 15), 10);
    PonerIndice(d, QDate(2005, 1, 5), 10);
    Retener(d, a.cp01, QDate(2004, 11, 3), -888888);
    Dlg::Guion g;
    Abrir();
    Teclear(f->MaskDesde, QStringLiteral("112004"));
    ASSERT_EQ(f->Numero(100)->text(), QStringLiteral("-888.888,00"));
    ASSERT_TRUE(f->Numero(100)->isReadOnly());
    auto rojos = [](QWidget* w) {
        const QImage img = w->grab().toImage();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                if (c.red() > 180 && c.green() < 90 && c.blue() < 90) ++n;
            }
        return n;
    };
    EXPECT_GT(rojos(f->Numero(100)), 10);
    EXPECT_GT(rojos(f->Numero(1)), 10); // the balance follows the total
    GuardarCaptura(*f, QStringLiteral("arp_negativo"));
}

// Back from the withholding register, the operation whose totals show is the chosen one.
TEST_F(PagosEnUso, RetencionElegidaAlVolverDelRegistro)
{
    PonerIndice(base->Datos(), QDate(2004, 12, 15), 10);
    PonerIndice(base->Datos(), QDate(2005, 1, 5), 10);
    Retener(base->Datos(), a.cp01, QDate(2004, 12, 3), 700);
    // Both agent numbers: no operation is chosen at opening.
    base->Datos().Ejecutar(QStringLiteral("UPDATE CMD SET CMD_NumAgentePercepcion = '0034/1'"), QStringLiteral("OK"));
    Dlg::Guion g;
    Abrir();
    ASSERT_FALSE(f->Option3d1[1]->isChecked());
    QTest::mouseClick(f->Option3d1[1], Qt::LeftButton);
    eventos();
    ASSERT_TRUE(f->Option3d1[1]->isChecked());
    // Clicked again, or its space bar: the operation stays chosen.
    QTest::mouseClick(f->Option3d1[1], Qt::LeftButton);
    f->Option3d1[1]->setFocus();
    QTest::keyClick(f->Option3d1[1], Qt::Key_Space);
    eventos();
    ASSERT_TRUE(f->Option3d1[1]->isChecked());
    EXPECT_EQ(f->OptionResul0->text(), QStringLiteral("Retención"));
    bool abierta = false;
    AlAbrirseModal(QStringLiteral("Frm_AgenRet"), [&](QWidget* w) {
        abierta = true;
        static_cast<Frm_AgenRet*>(w)->Cmd_Aceptar->click();
    });
    QTest::mouseClick(f->Cmd_ConstRetencion, Qt::LeftButton);
    eventos();
    ASSERT_TRUE(abierta);
    EXPECT_TRUE(f->Option3d1[1]->isChecked());
    EXPECT_FALSE(f->Option3d1[0]->isChecked());
    EXPECT_EQ(f->OptionResul0->text(), QStringLiteral("Retención"));
    EXPECT_EQ(f->Numero(100)->text(), QStringLiteral("700,00"));
    EXPECT_TRUE(f->Cmd_PrintPago[1]->isEnabled());
    EXPECT_FALSE(f->Cmd_PrintPago[0]->isEnabled());
}

// A due date without index is told once; Enter through the fields and a new
// period of the same fault do not tell it again, nor warn about the due date.
TEST_F(PagosEnUso, UnMensajePorCausa)
{
    PonerIndice(base->Datos(), QDate(2005, 1, 5), 10);
    for (const QDate& vto : {QDate(2004, 12, 15), QDate(2004, 11, 15)})
        base->Datos().Ejecutar(QStringLiteral("DELETE FROM Indices WHERE Fecha = ?"), QStringLiteral("OK"), {vto});
    Dlg::Guion g;
    Abrir();
    g.Olvidar();
    Teclear(f->MaskDesde, QStringLiteral("112004"));
    const QString falta = QStringLiteral("Ud. está tratando de ingresar una fecha de vencimiento");
    ASSERT_EQ(g.Mensajes().size(), 1) << g.Mensajes().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(g.Mensajes().first().startsWith(falta));
    g.Olvidar();
    for (QWidget* w : {static_cast<QWidget*>(f->Fecha(100)), static_cast<QWidget*>(f->Fecha(0))}) {
        w->setFocus(Qt::MouseFocusReason);
        eventos();
        QTest::keyClick(w, Qt::Key_Return);
        eventos();
    }
    EXPECT_TRUE(g.Mensajes().isEmpty()) << g.Mensajes().join(QStringLiteral(" | ")).toStdString();
    // Another period: its due date has no index either, once.
    Teclear(f->MaskDesde, QStringLiteral("102004"));
    ASSERT_EQ(g.Mensajes().size(), 1) << g.Mensajes().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(g.Mensajes().first().startsWith(falta));
    // The index entered, the period again: no message at all.
    PonerIndice(base->Datos(), QDate(2004, 11, 15), 10);
    g.Olvidar();
    Teclear(f->MaskDesde, QStringLiteral("102004"));
    Teclear(f->Fecha(100), f->Fecha(100)->text().remove(QLatin1Char('/')));
    EXPECT_TRUE(g.Mensajes().isEmpty()) << g.Mensajes().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(f->Numero(0)->text(), QStringLiteral("0,00"));
}

// A due day moved within its month (the 15th a holiday), then the window
// worked in tab order, forward and back over both date boxes and the period:
// the day the user typed stays and is stored; only another period proposes
// its own due date again.
TEST_F(PagosEnUso, UnDiaDeVencimientoCambiadoQuedaAlTabularYSeGuarda)
{
    Dlg::Guion g;
    AbrirConRetencionDeNoviembre();
    PonerIndice(base->Datos(), QDate(2004, 12, 16), 10);
    Teclear(f->MaskDesde, QStringLiteral("112004"));
    ASSERT_EQ(f->Fecha(100)->text(), QStringLiteral("15/12/2004"));
    g.Olvidar();
    Teclear(f->Fecha(100), QStringLiteral("16122004"));
    ASSERT_EQ(g.Mensajes().size(), 1) << g.Mensajes().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(g.Mensajes().first().startsWith(QStringLiteral("Recuerde que ud. está completando")));
    QSet<QWidget*> pasadas;
    const auto tab = [&](bool atras) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, atras ? Qt::ShiftModifier : Qt::NoModifier);
        eventos();
        pasadas << QApplication::focusWidget();
        EXPECT_EQ(f->Fecha(100)->text(), QStringLiteral("16/12/2004"))
            << qPrintable(QApplication::focusWidget()->objectName());
    };
    // On from the due date, back to the period, and on again past both dates.
    tab(false);
    tab(false);
    while (QApplication::focusWidget() != f->MaskDesde->focusProxy() && QApplication::focusWidget() != f->MaskDesde &&
           pasadas.size() < 12)
        tab(true);
    for (int i = 0; i < 3; ++i) tab(false);
    for (QWidget* fecha : {static_cast<QWidget*>(f->Fecha(0)), static_cast<QWidget*>(f->Fecha(100))})
        EXPECT_TRUE(pasadas.contains(fecha)) << qPrintable(fecha->objectName());
    Teclear(f->Numero(2), QStringLiteral("1000"));
    QTest::mouseClick(f->Cmd_Guardar, Qt::LeftButton);
    eventos();
    ASSERT_EQ(Filas(), 1) << g.Mensajes().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(base->Crudo().Valor(QStringLiteral("SELECT Arp_FechaVto FROM Form_ARP")).toInt(),
              QDate(1899, 12, 30).daysTo(QDate(2004, 12, 16)));
    // Another period: its own due date comes.
    f->Cmd_Alta_Click();
    eventos();
    Teclear(f->MaskDesde, QStringLiteral("102004"));
    EXPECT_EQ(f->Fecha(100)->text(), QStringLiteral("15/11/2004"));
}

// A declared payment's slip prints what was stored, without a question.
TEST_F(PagosEnUso, BoletaDeUnPagoDeclarado)
{
    AccesoDatos& d = base->Datos();
    PonerIndice(d, QDate(2004, 12, 15), 10);
    PonerIndice(d, QDate(2005, 1, 5), 10);
    Retener(d, a.cp01, QDate(2004, 11, 3), 5000); // the register grew after the declaration
    const qlonglong id = Pago(d, a.cp01, QDate(2004, 11, 1), 1234.5, QStringLiteral("Retención"), QDate(2004, 12, 20));
    d.Ejecutar(QStringLiteral("UPDATE Form_ARP SET Arp_Importe = 1234.5, Arp_Saldo = 1234.5 WHERE ARP_ID = ?"),
               QStringLiteral("OK"), {id});
    Dlg::Guion g;
    Abrir();
    QTest::mouseClick(f->Cmb_Buscar, Qt::LeftButton);
    eventos();
    ASSERT_EQ(f->ARP_ID->text(), QString::number(id));
    g.Olvidar();
    g.Impresora(A4());
    QTest::mouseClick(f->Cmd_PrintPago[1], Qt::LeftButton);
    eventos();
    EXPECT_TRUE(g.Mensajes().isEmpty()) << g.Mensajes().join(QStringLiteral(" | ")).toStdString();
    ASSERT_EQ(f->VSPrinter1()->PageCount(), 1);
    EXPECT_TRUE(f->VSPrinter1()->Pagina(0).BuscarTexto(QStringLiteral("1.234,50")));
    EXPECT_TRUE(f->VSPrinter1()->Pagina(0).BuscarTexto(QStringLiteral("0000001")));
    EXPECT_EQ(f->Numero(100)->text(), QStringLiteral("1.234,50"));
    EXPECT_EQ(f->Numero(2)->text(), QStringLiteral("1.234,50"));
}

// "Utiles" starts the calculator the shell finds: the setting first.
TEST_F(PagosEnUso, UtilesAbreLaCalculadora)
{
    const QString marca = base->Carpeta() + QStringLiteral("/calculadora_abierta");
    const QString guion = base->Carpeta() + QStringLiteral("/calculadora.sh");
    {
        QFile s(guion);
        ASSERT_TRUE(s.open(QIODevice::WriteOnly));
        s.write(QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(marca).toUtf8());
    }
    QFile::setPermissions(guion, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("ORMELA_CALCULADORA", guion.toUtf8());
    Dlg::Guion g;
    Abrir();
    QTest::mouseClick(f->Cmd_CallAccesorios, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marca); }, Tecleo::kPlazo));
    EXPECT_TRUE(g.Mensajes().isEmpty());
    // None to be found: a message, nothing started.
    qputenv("ORMELA_CALCULADORA", "no-hay-tal-calculadora");
    QTest::mouseClick(f->Cmd_CallAccesorios, Qt::LeftButton);
    eventos();
    EXPECT_EQ(g.Mensajes().size(), 1);
    qunsetenv("ORMELA_CALCULADORA");
}

// A payment ready to save, and a payment date the check refuses being typed:
// every button's access key does what Tab does (the date's message, the
// focus kept), and nothing is stored, printed or closed; but "Nuevo"'s and
// "Salir"'s, which start a new payment and close the window at once,
// whatever the date holds, storing nothing.
TEST_F(PagosEnUso, UnaTeclaDeAccesoPasaPorElControlDeLaFecha)
{
    Dlg::Guion g;
    AbrirConRetencionDeNoviembre();
    Teclear(f->MaskDesde, QStringLiteral("112004"));
    Teclear(f->Numero(2), QStringLiteral("1000"));
    ASSERT_TRUE(g.Mensajes().isEmpty()) << g.Mensajes().join(QStringLiteral(" | ")).toStdString();
    QLineEdit* fecha = f->Fecha(0);
    auto teclear = [&] {
        QApplication::setActiveWindow(f.get());
        fecha->setFocus(Qt::MouseFocusReason);
        eventos();
        fecha->selectAll();
        QTest::keyClicks(fecha, QStringLiteral("3102"));
        g.Olvidar();
    };
    teclear();
    QTest::keyClick(fecha, Qt::Key_Tab);
    eventos();
    const QStringList mensaje = g.Mensajes();
    ASSERT_EQ(mensaje.size(), 1);
    // (Its "Imprimir" is hidden: the slips print from their own buttons.)
    for (const auto& [nombre, letra] : {std::pair{"Guardar", Qt::Key_G}, std::pair{"Ayuda", Qt::Key_A}}) {
        SCOPED_TRACE(nombre);
        teclear();
        Tecleo::Atajo(letra);
        EXPECT_EQ(g.Mensajes(), mensaje);
        EXPECT_EQ(QApplication::focusWidget(), fecha);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(Filas(), 0);
        EXPECT_EQ(f->VSPrinter1()->PageCount(), 0);
    }
    teclear();
    Tecleo::Atajo(Qt::Key_N);
    eventos();
    EXPECT_TRUE(g.Mensajes().isEmpty()) << g.Mensajes().join(QStringLiteral(" | ")).toStdString();
    EXPECT_NE(fecha->text(), QStringLiteral("3102"));
    EXPECT_TRUE(f->isVisible());
    teclear();
    Tecleo::Atajo(Qt::Key_S);
    eventos();
    EXPECT_TRUE(g.Mensajes().isEmpty()) << g.Mensajes().join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(Filas(), 0);
    EXPECT_EQ(f->VSPrinter1()->PageCount(), 0);
}

// The pointer over "AP01", disabled while no payment is chosen: the button is
// drawn as it was, not bold. An enabled button under the pointer is drawn
// bold, and plain again once it is disabled there.
TEST_F(PagosEnUso, UnBotonDeshabilitadoNoSeResaltaBajoElPuntero)
{
    Abrir();
    const auto bajoElPuntero = [](QWidget* b) {
        QEnterEvent entra(QPointF(4, 4), QPointF(4, 4), b->mapToGlobal(QPointF(4, 4)));
        QApplication::sendEvent(b, &entra);
        QMouseEvent mueve(QEvent::MouseMove, QPointF(5, 5), b->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(b, &mueve);
        eventos();
    };
    QPushButton* ap01 = f->Cmd_PrintPago[0];
    ASSERT_FALSE(ap01->isEnabled());
    const QImage quieto = ap01->grab().toImage();
    bajoElPuntero(ap01);
    EXPECT_TRUE(ap01->grab().toImage() == quieto);

    QPushButton* borrar = f->Cmd_Borrar;
    ASSERT_TRUE(borrar->isEnabled());
    borrar->setEnabled(false);
    const QImage deshabilitado = borrar->grab().toImage();
    borrar->setEnabled(true);
    const QImage habilitado = borrar->grab().toImage();
    bajoElPuntero(borrar);
    EXPECT_FALSE(borrar->grab().toImage() == habilitado); // bold: the hover reaches the window
    borrar->setEnabled(false);
    eventos();
    EXPECT_TRUE(borrar->grab().toImage() == deshabilitado);
}

// A date or a period the window refuses, then a click on each kind of thing
// the window has (an option, the list of stored payments, a button): the
// refusal once, the focus kept in the box, and the click does nothing.
// ("Nuevo" and "Salir" go on whatever a box holds: tests/ventanas/test_salidas.)
TEST_F(PagosEnUso, UnValorRechazadoDetieneCadaClic)
{
    base->Crudo().Ejecutar(
        QStringLiteral("UPDATE CMD SET CMD_NumAgentePercepcion = '5678/9' WHERE CMD_ID = %1").arg(a.cmd));
    Pago(base->Datos(), a.cp01, QDate(2004, 10, 1), 50);
    Dlg::Guion g;
    AbrirConRetencionDeNoviembre();
    f->Option3d1[1]->click();
    eventos();
    Teclear(f->MaskDesde, QStringLiteral("112004"));
    ASSERT_TRUE(g.Mensajes().isEmpty()) << g.Mensajes().join(QStringLiteral(" | ")).toStdString();
    struct Caja {
        const char* nombre;
        QLineEdit* caja;
        QString tecleado;
    };
    const Caja cajas[] = {{"Fecha de Pago", f->Fecha(0), QStringLiteral("3102")},
                          {"Período", f->MaskDesde, QStringLiteral("132004")}};
    QWidget* const clics[] = {f->Option3d1[0], f->Cbox_Buscar, f->Cmb_Buscar, f->Cmd_Guardar};
    for (const Caja& c : cajas) {
        for (QWidget* destino : clics) {
            SCOPED_TRACE(std::string(c.nombre) + " -> " + destino->objectName().toStdString());
            QApplication::setActiveWindow(f.get());
            c.caja->setFocus(Qt::MouseFocusReason);
            eventos();
            c.caja->selectAll();
            QTest::keyClicks(c.caja, c.tecleado);
            const QString texto = c.caja->text();
            g.Olvidar();
            QTest::mouseClick(destino, Qt::LeftButton, {}, destino->rect().center());
            eventos();
            EXPECT_EQ(g.Mensajes().size(), 1) << g.Mensajes().join(QStringLiteral(" | ")).toStdString();
            EXPECT_EQ(QApplication::focusWidget(), c.caja);
            EXPECT_EQ(c.caja->text(), texto);
            EXPECT_TRUE(f->Option3d1[1]->isChecked());
            EXPECT_FALSE(f->Option3d1[0]->isChecked());
            EXPECT_EQ(f->Cbox_Buscar->count(), 0);
            EXPECT_TRUE(f->ARP_ID->text().isEmpty());
            EXPECT_EQ(Filas(), 1);
            // Put right, so the next click starts from a window at rest.
            f->Cbox_Buscar->hidePopup();
            c.caja->selectAll();
            QTest::keyClicks(c.caja, &c == &cajas[0] ? QStringLiteral("09122004") : QStringLiteral("112004"));
            QTest::keyClick(c.caja, Qt::Key_Tab);
            eventos();
        }
    }
}
