// Amounts of ten million and more in the monthly return: a register amount
// typed key by key, the distribution boxes the window writes back from the
// lines, and the deposit typed on the payment page, kept to the cent on screen
// and in the database.
#include "helper_mensual.h"
#include "monthly/Frm_Registraciones.h"
#include "monthly/Frm_SID3.h"
#include "monthly/ModuloMensual.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/MaskEdBox.h"
#include "platform/Regional.h"
#include "shell/Frm_Principal.h"
#include "shell/Modulos.h"
#include "support/BaseTemporal.h"
#include "support/Modal.h"
#include "support/SqliteCrudo.h"
#include "support/Tecleo.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

using Tecleo::Teclear;

class CajasMensual : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        ConBaseTemporal::SetUp();
        Entorno::FijarHoy(QDate(2003, 12, 10));
        RegistrarMensual();
        AccesoDatos& d = base->Datos();
        cmd = Mensual::Contribuyente(d);
        cp01 = Mensual::Inscripcion(d, cmd, QDate(2002, 1, 10));
    }
    void TearDown() override
    {
        Modulos::Olvidar();
        Entorno::FijarHoy(QDate());
        ConBaseTemporal::TearDown();
    }
    Regional::Alcance perfil{Regional::Perfil{}};
    qlonglong cmd = 0, cp01 = 0;
};

TEST_F(CajasMensual, ARegisterAmountIsKeptToTheCent)
{
    const qlonglong sid = Mensual::Retorno(base->Datos(), cp01, 11, 2003, QDate(2003, 12, 15), QDate(2003, 12, 15));
    QLineEdit monto;
    QLabel cantidad;
    EntradaRegistros e{QStringLiteral("PagoACuenta"), &monto, &cantidad, QString::number(sid), QStringLiteral("11"),
                       QStringLiteral("2003")};
    Dlg::Guion guion;
    Frm_Registraciones f(e);
    f.show();
    f.activateWindow();
    QTest::qWait(20);
    for (const Tecleo::Importe& v : Tecleo::kImportes) {
        f.Nuevo_Click();
        Teclear(f.Fecha, QStringLiteral("10/11/2003"));
        Teclear(f.Concepto, QStringLiteral("pago"));
        Teclear(f.Monto, QString::fromLatin1(v.tecleado));
        EXPECT_EQ(f.Monto->text(), QString::fromLatin1(v.mostrado));
        f.CUIT->setFocus();
        f.CUIT->SetText(QStringLiteral("30712345671"));
        f.Concepto->setFocus();
        f.Guardar_Click();
        EXPECT_EQ(
            base->Crudo()
                .Valor(QStringLiteral("SELECT Per_Monto FROM PagoACuenta WHERE Per_ID = %1").arg(f.Per_ID->text()))
                .toDouble(),
            v.guardado)
            << v.tecleado;
    }
    EXPECT_EQ(f.Lab_MontoTotal->text(), "1.019.999.999,99");
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join('|').toStdString();
}

TEST_F(CajasMensual, TheDistributionAndTheDepositKeepEveryCent)
{
    AccesoDatos& d = base->Datos();
    Entorno::FijarHoy(QDate(2003, 11, 20));
    const qlonglong sid = Mensual::Retorno(d, cp01, 10, 2003, QDate(2003, 11, 17), QDate(2003, 11, 17));
    Mensual::LineaRetorno(d, sid, QStringLiteral("100001"), QStringLiteral("Com1:ALMACEN"), 1234567890.12, 3);
    Mensual::LineaRetorno(d, sid, QStringLiteral("100002"), QStringLiteral("Com1:BAZAR"), 23456789.12, 0);
    Dlg::Guion guion;
    bool abierta = false;
    Frm_Principal* principal = Frm_Principal::Instancia();
    principal->CargarGrilla();
    principal->PonerCmdID(QString());
    principal->PonerCmdID(QString::number(cmd));
    AlAbrirseModal(QStringLiteral("Frm_SID3"), [&](QWidget* w) {
        abierta = true;
        QTest::qWait(20);
        auto* f = qobject_cast<Frm_SID3*>(w);
        ASSERT_NE(f, nullptr);
        // Written back by the window from the lines: longer than the boxes' typing width.
        EXPECT_EQ(f->Gravado->text(), "1.234.567.890,12");
        EXPECT_EQ(f->TasaCero->text(), "23.456.789,12");
        f->vsIndexTab1->setCurrentIndex(2);
        QTest::qWait(20);
        Teclear(f->ImporteDepositado, QStringLiteral("10000000,01"));
        EXPECT_EQ(f->ImporteDepositado->text(), "10.000.000,01");
        f->Cmd_Guardar->click();
        if (f->isVisible()) f->reject();
    });
    principal->Cmd_Sid3->click();
    ASSERT_TRUE(abierta);
    SqliteCrudo& c = base->Crudo();
    const QString fila = QStringLiteral(" FROM Form_Sid3 WHERE Sid_ID = %1").arg(sid);
    EXPECT_EQ(c.Valor(QStringLiteral("SELECT Sid_Gravado") + fila).toDouble(), 1234567890.12);
    EXPECT_EQ(c.Valor(QStringLiteral("SELECT Sid_TasaCero") + fila).toDouble(), 23456789.12);
    EXPECT_EQ(c.Valor(QStringLiteral("SELECT Sid_Importe_Pagado") + fila).toDouble(), 10000000.01);
}

} // namespace
