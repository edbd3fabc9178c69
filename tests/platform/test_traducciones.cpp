// Qt's own dialogs speak the program's language once the program has loaded
// Qt's Spanish translation, as it does at start.
#include "platform/Dialogos.h"
#include "platform/Regional.h"
#include "platform/VB.h"
#include "support/Modal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Collects the text of every button inside the dialog, with the '&' access-key markers removed so
// that "&Abrir" compares equal to "Abrir".
QStringList TextosDeBotones(QWidget& dialogo)
{
    QStringList r;
    for (QAbstractButton* b : dialogo.findChildren<QAbstractButton*>()) r << b->text().remove(QLatin1Char('&'));
    return r;
}

TEST(TraduccionesQt, FileAndPrintDialogsInSpanish)
{
    // Returns true once Qt's Spanish translation is installed; it is also expected to return true
    // on a repeated call.
    ASSERT_TRUE(Regional::CargarTraduccionesQt());
    EXPECT_TRUE(Regional::CargarTraduccionesQt()); // a second call installs nothing more

    QFileDialog archivo(nullptr, QStringLiteral("Abrir"));
    // The Qt-drawn dialog is forced because only its buttons are Qt child widgets that
    // findChildren can reach; a native dialog offers none to inspect.
    archivo.setOption(QFileDialog::DontUseNativeDialog);
    archivo.setAcceptMode(QFileDialog::AcceptOpen);
    const QStringList a = TextosDeBotones(archivo);
    EXPECT_TRUE(a.contains(QStringLiteral("Cancelar"))) << a.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(a.contains(QStringLiteral("Abrir"))) << a.join(QLatin1Char('|')).toStdString();

    QPrinter impresora;
    // The print dialog is built on a default QPrinter and never shown; its button texts already
    // come from the installed translation.
    QPrintDialog imprimir(&impresora);
    const QStringList p = TextosDeBotones(imprimir);
    EXPECT_TRUE(p.contains(QStringLiteral("Imprimir"))) << p.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(p.contains(QStringLiteral("Cancelar"))) << p.join(QLatin1Char('|')).toStdString();

    // A standard button box is checked as well, since its Ok and Cancel texts come from the same
    // translation as the dialogs.
    QDialogButtonBox estandar(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(estandar.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Cancelar"));
}

TEST(TraduccionesQt, DatesAndMonthNamesInSpanishWhileValuesKeepTheProfile)
{
    // The month names are read both from the default QLocale and from QLocale::system(), because
    // Qt widgets may use either one.
    ASSERT_TRUE(Regional::UsarIdiomaDelPrograma());
    EXPECT_EQ(QLocale().monthName(12), QStringLiteral("diciembre"));
    EXPECT_EQ(QLocale::system().monthName(3), QStringLiteral("marzo"));
    EXPECT_EQ(QLocale::system().toString(QDate(2003, 3, 15), QLocale::LongFormat).contains(QStringLiteral("marzo")),
              true);
    // The environment is given back: programs started from here see the user's own.
    EXPECT_FALSE(qEnvironmentVariableIsSet("LC_TIME"));
    // Values still follow the program's own profile, not the language's.
    EXPECT_EQ(Regional::Actual(), Regional::Perfil::Propio());
    // 1234567.5 with "#,##0.00" must come out with point thousands and a comma decimal, as the own
    // profile says, and CDbl must read that form back to the exact value.
    EXPECT_EQ(VB::Format(1234567.5, QStringLiteral("#,##0.00")), QStringLiteral("1.234.567,50"));
    EXPECT_EQ(VB::CDbl(QStringLiteral("12.345.678,90")), 12345678.9);
}

TEST(TraduccionesQt, TheOpenFileDialogDatesItsFilesInSpanish)
{
    ASSERT_TRUE(Regional::UsarIdiomaDelPrograma());
    // The file gets a known modification time, 15 March 2003 at 10:30, so its date column can be
    // compared with what the language gives.
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("registros.txt"));
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("1\n");
        f.flush();
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2003, 3, 15), QTime(10, 30)), QFileDevice::FileModificationTime));
    }
    QString mostrada, esperada;
    // AlAbrirseModal hands the QFileDialog to the lambda once it opens; reject() closes it so that
    // the modal call to Dlg::AbrirArchivo returns and the test goes on.
    AlAbrirseModal(QStringLiteral("QFileDialog"), [&](QWidget* w) {
        auto* modelo = w->findChild<QFileSystemModel*>();
        if (modelo) {
            // QFileSystemModel fills its rows in the background, so the test waits up to 5000 ms
            // for the file's row and a non-empty column 3, the modification date.
            QTRY_VERIFY_WITH_TIMEOUT(modelo->index(ruta).isValid() &&
                                         !modelo->index(ruta).siblingAtColumn(3).data().toString().isEmpty(),
                                     5000);
            const QModelIndex i = modelo->index(ruta).siblingAtColumn(3);
            mostrada = i.data().toString();
            // The expected text is the model's own modification time in the language's short
            // format, so the check holds whatever short pattern that language uses.
            esperada = QLocale(Regional::Idioma()).toString(modelo->lastModified(i), QLocale::ShortFormat);
        }
        static_cast<QDialog*>(w)->reject();
    });
    Dlg::AbrirArchivo(QStringLiteral("Importar"), QStringLiteral("Archivos de texto (*.txt)"), dir.path());
    EXPECT_FALSE(mostrada.isEmpty()) << "the dialog never showed the file";
    EXPECT_EQ(mostrada, esperada);
    // contains is case-sensitive: a Spanish "mar" passes, while an English "Mar" for March fails.
    EXPECT_FALSE(mostrada.contains(QStringLiteral("Mar"))) << mostrada.toStdString();
}

} // namespace
