// Qt's own dialogs speak the program's language once the program has loaded
// Qt's Spanish translation, as it does at start.
#include "platform/Regional.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

QStringList TextosDeBotones(QWidget& dialogo)
{
    QStringList r;
    for (QAbstractButton* b : dialogo.findChildren<QAbstractButton*>()) r << b->text().remove(QLatin1Char('&'));
    return r;
}

TEST(TraduccionesQt, FileAndPrintDialogsInSpanish)
{
    ASSERT_TRUE(Regional::CargarTraduccionesQt());
    EXPECT_TRUE(Regional::CargarTraduccionesQt()); // a second call installs nothing more

    QFileDialog archivo(nullptr, QStringLiteral("Abrir"));
    archivo.setOption(QFileDialog::DontUseNativeDialog);
    archivo.setAcceptMode(QFileDialog::AcceptOpen);
    const QStringList a = TextosDeBotones(archivo);
    EXPECT_TRUE(a.contains(QStringLiteral("Cancelar"))) << a.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(a.contains(QStringLiteral("Abrir"))) << a.join(QLatin1Char('|')).toStdString();

    QPrinter impresora;
    QPrintDialog imprimir(&impresora);
    const QStringList p = TextosDeBotones(imprimir);
    EXPECT_TRUE(p.contains(QStringLiteral("Imprimir"))) << p.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(p.contains(QStringLiteral("Cancelar"))) << p.join(QLatin1Char('|')).toStdString();

    QDialogButtonBox estandar(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(estandar.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Cancelar"));
}

} // namespace
