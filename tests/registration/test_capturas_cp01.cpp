// Pictures of the registration window on each page, for looking at the layout:
// written only when ORMELA_CAPTURAS names a folder. Every page is also checked
// for fields squeezed below their size hint.
#include "helper_registro.h"
#include "platform/AccesoDatos.h"
#include "platform/AnchoTecleo.h"
#include "platform/Dialogos.h"
#include "registration/Frm_CP01.h"
#include "registration/ReglasCP01.h"
#include "support/BaseTemporal.h"
#include "support/Captura.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

class CapturasCP01 : public ConBaseTemporal {};

// Every number and date box of the page holds as many digits as it takes, as
// a stored filing loads it: each is then to be read whole.
void LlenarCifras(QWidget& w)
{
    for (QLineEdit* e : w.findChildren<QLineEdit*>()) {
        const QString familia = e->objectName().section(QLatin1Char('_'), 0, 0);
        const int largo = AnchoTecleo(e);
        if (e->isVisible() && largo > 0 && (familia == QLatin1String("Entero") || familia == QLatin1String("Fecha")))
            e->setText(QString(largo, QLatin1Char('8')));
    }
}

void Guardar(QWidget& w, const QString& nombre)
{
    GuardarCaptura(&w, nombre);
    RevisarTextos(&w, nombre);
}

// A field squeezed below its smallest readable size is a layout fault.
void SinCamposAplastados(QWidget& w, const QString& pagina)
{
    for (QLineEdit* e : w.findChildren<QLineEdit*>()) {
        if (!e->isVisible()) continue;
        EXPECT_GE(e->width(), e->minimumSizeHint().width())
            << pagina.toStdString() << " " << e->objectName().toStdString();
    }
}

TEST_F(CapturasCP01, EveryPage)
{
    // Entering the store-opening page saves a new filing first, which asks for the name.
    Dlg::Guion guion;
    for (int personas : {0, 1}) {
        EntradaCP01 e;
        e.cmdId = NuevoContribuyente(base->Datos());
        e.personas = personas;
        e.tramiteElegido = QStringLiteral("2 - Reinscripción");
        Frm_CP01 f(e);
        f.show();
        f.Form_Activate();
        const QString p = personas ? QStringLiteral("juridica") : QStringLiteral("fisica");
        for (int i = 0; i < 4; ++i) {
            f.vsIndexTab1->setCurrentIndex(i);
            if (i == 0 && personas == 1) {
                for (int r = 0; r < 5; r += 4) {
                    f.vsIndexTab2->setCurrentIndex(r);
                    LlenarCifras(f);
                    Guardar(f, QStringLiteral("cp01_%1_pag0_resp%2").arg(p).arg(r + 1));
                    SinCamposAplastados(f, QStringLiteral("resp"));
                }
                continue;
            }
            if (i == 3) {
                for (int k = 0; k < 4; k += 3) {
                    f.vsIndexTab3->setCurrentIndex(k);
                    LlenarCifras(f);
                    // An activity with every column at its widest: all of it in view.
                    XArrayDB& a = f.ArrayNumero(k + 1);
                    const QVariant fila[] = {QStringLiteral("523110"), QStringLiteral("VENTA AL POR MENOR EN KIOSCOS"),
                                             3.5, 99999, 9999999.99, QStringLiteral("28/02/2004"),
                                             QStringLiteral("31/12/2004"), QStringLiteral("Si")};
                    for (int c = 0; c < CP01::kColumnasActividad; ++c) a.SetValue(0, c, fila[c]);
                    Grilla* g = k == 0 ? f.TDBGrid1 : f.TDBGrid4;
                    g->Refresh();
                    QApplication::processEvents();
                    EXPECT_EQ(g->horizontalScrollBar()->maximum(), 0) << "com" << k + 1;
                    Guardar(f, QStringLiteral("cp01_%1_pag3_com%2").arg(p).arg(k + 1));
                    SinCamposAplastados(f, QStringLiteral("com"));
                }
                continue;
            }
            LlenarCifras(f);
            Guardar(f, QStringLiteral("cp01_%1_pag%2").arg(p).arg(i));
            SinCamposAplastados(f, QString::number(i));
        }
        f.hide();
    }
}

// A stored legal person's longest "Naturaleza Jurídica" is shown whole, and a
// box reads from its start once the focus has left it, whatever filled it: a
// legal form typed in part and matched on leaving, the longest one picked
// from the dropped list, a name wider than its box typed in full; left by Tab
// or by a click on another box.
TEST_F(CapturasCP01, ALongTextShowsItsStartLoadedOrOnceTheFocusLeftIt)
{
    Dlg::Guion guion;
    AccesoDatos& d = base->Datos();
    const qlonglong cmd = NuevoContribuyente(d);
    const qlonglong id = NuevoTramite(d, cmd, QStringLiteral("1 - Inscripción"), QStringLiteral("04/01/2003"),
                                      QStringLiteral("JURIDICAS"), QStringLiteral("PASTAS DEL SUR"));
    ASSERT_TRUE(d.Ejecutar(QStringLiteral("UPDATE Form_Cp01 SET CP01_PerJur_Nat_Juridica = "
                                          "'2 - SOCIEDAD DE RESPONSABILIDAD LIMITADA' WHERE CP01_ID = ") +
                               QString::number(id),
                           QStringLiteral("OK")) == QStringLiteral("OK"));
    EntradaCP01 e;
    e.cmdId = cmd;
    e.menuCP01Id = QString::number(id);
    e.personas = 1;
    Frm_CP01 f(e);
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.Form_Activate();
    f.vsIndexTab1->setCurrentIndex(0);
    Guardar(f, QStringLiteral("cp01_naturaleza_juridica"));
    QComboBox* naturaleza = f.Combo1(4);
    QLineEdit* caja = naturaleza->lineEdit();
    ASSERT_NE(caja, nullptr);
    const QString largo = QStringLiteral("2 - SOCIEDAD DE RESPONSABILIDAD LIMITADA");
    EXPECT_EQ(caja->text(), largo);
    EXPECT_FALSE(TextoMasAnchoQueLaCaja(caja)) << caja->width();
    EXPECT_TRUE(MuestraElPrincipio(caja));

    const auto teclear = [&](const QString& texto) {
        for (QChar c : texto) QTest::keyClick(f.windowHandle(), c.toLatin1());
    };
    QLineEdit* razon = f.Contribuyente(0);
    const int fila = naturaleza->findText(largo);
    ASSERT_GE(fila, 0);
    struct Caso {
        const char* nombre;
        QLineEdit* caja;
        std::function<void()> llenar;
    };
    const Caso casos[] = {
        {"naturaleza tecleada", caja, [&] { teclear(QStringLiteral("2 - soc")); }},
        {"naturaleza elegida de la lista", caja,
         [&] {
             auto* lista = f.findChild<QListWidget*>(QStringLiteral("ListaDesplegada"));
             ASSERT_TRUE(lista && lista->isVisible());
             lista->scrollToItem(lista->item(fila));
             QTest::mouseClick(lista->viewport(), Qt::LeftButton, {},
                               lista->visualItemRect(lista->item(fila)).center());
         }},
        {"razón social tecleada", razon,
         [&] {
             teclear(
                 QStringLiteral("transportes y servicios integrales del sur y de la costa atlantica sociedad anonima"));
         }},
    };
    const std::pair<const char*, std::function<void()>> salidas[] = {
        {"Tab", [&] { QTest::keyClick(f.windowHandle(), Qt::Key_Tab); }},
        {"clic en otra caja", [&] { QTest::mouseClick(f.Fecha(7), Qt::LeftButton); }},
    };
    for (const auto& [salida, salir] : salidas) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.nombre) + ", " + salida);
            QWidget* control = c.caja == razon ? static_cast<QWidget*>(razon) : naturaleza;
            QTest::mouseClick(c.caja, Qt::LeftButton);
            ASSERT_EQ(f.ControlActivo(), control);
            c.caja->selectAll();
            c.llenar();
            salir();
            QApplication::processEvents();
            ASSERT_NE(f.ControlActivo(), control);
            // The legal form fits its box (the name, of 80 characters, may not).
            if (c.caja != razon) {
                EXPECT_FALSE(TextoMasAnchoQueLaCaja(c.caja)) << c.caja->text().toStdString();
            }
            EXPECT_TRUE(MuestraElPrincipio(c.caja)) << c.caja->text().toStdString();
        }
    }
    EXPECT_EQ(naturaleza->currentText(), largo);
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
}

} // namespace
