// Pictures of the monthly-return window on each page, for looking at the
// layout: written only when ORMELA_CAPTURAS names a folder. Every page is
// also checked for fields squeezed below their size hint.
#include "helper_mensual.h"
#include "monthly/Frm_SID3.h"
#include "platform/Dialogos.h"
#include "support/BaseTemporal.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class CapturasSid3 : public ConBaseTemporal {};

TEST_F(CapturasSid3, EveryPage)
{
    AccesoDatos& d = base->Datos();
    const qlonglong cmd = Mensual::Contribuyente(d);
    const qlonglong f1 = Mensual::Inscripcion(d, cmd, QDate(2002, 1, 10));
    const qlonglong s = Mensual::Retorno(d, f1, 8, 2003, QDate(2003, 9, 15), QDate(2003, 9, 15));
    Mensual::LineaRetorno(d, s, QStringLiteral("100001"), QStringLiteral("Com1:VENTA AL POR MENOR DE ALMACEN"), 4000);
    Mensual::LineaRetorno(d, s, QStringLiteral("100002"), QStringLiteral("Com7:KIOSCO"), 1234.56, 3.5);
    Mensual::Retorno(d, f1, 9, 2003, QDate(2003, 10, 15), QDate(2003, 10, 15));

    Dlg::Guion guion;
    Frm_SID3 f(EntradaSid3{cmd, QStringLiteral("  PEREZ JUAN")});
    f.CP01_ID->setText(QString::number(f1));
    f.Lst_Periodos->setCurrentRow(1);
    f.show();
    QTest::qWait(50);
    const QString carpeta = qEnvironmentVariable("ORMELA_CAPTURAS");
    for (int i = 0; i < 3; ++i) {
        f.vsIndexTab1->setCurrentIndex(i);
        QTest::qWait(20);
        if (!carpeta.isEmpty()) {
            QDir().mkpath(carpeta);
            EXPECT_TRUE(f.grab().save(carpeta + QStringLiteral("/sid3_pag%1.png").arg(i)));
        }
        for (QLineEdit* e : f.findChildren<QLineEdit*>()) {
            if (!e->isVisible()) continue;
            EXPECT_GE(e->width(), e->minimumSizeHint().width()) << i << " " << e->objectName().toStdString();
        }
    }
    EXPECT_TRUE(guion.Mensajes().isEmpty());
}

} // namespace
