// The registration's print commands print and file what the window showed
// when "Imprimir" was clicked, whatever the save inside them reads again: the
// store list read after the store's save (on its first store), the filing's
// grids read back after its save while another program changes their lines.
// Read from the page, the stamp and the submission file.
#include "ConImpresionCP01.h"
#include "helper_registro.h"
#include "platform/AccesoDatos.h"
#include "platform/Cp1252.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/VSPrinter.h"
#include "registration/Frm_CP01.h"
#include "registration/ReglasCP01.h"
#include "shell/Mancha.h"
#include "shell/MiModulo.h"
#include "support/BaseTemporal.h"
#include "support/LectorBarras.h"
#include "support/OtroProgramaEntre.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

const QString kNumero = QStringLiteral("2500000000"); // the form number of Rnd 0.25

class ImprimeLoMostrado : public ConImpresionCP01 {
protected:
    void SetUp() override
    {
        ConImpresionCP01::SetUp();
        cuit = CuitValido(QStringLiteral("27-12345678/"));
        cmd = NuevoContribuyente(D());
    }
    AccesoDatos& D() { return base->Datos(); }
    SqliteCrudo& C() { return base->Crudo(); }

    std::unique_ptr<Frm_CP01> Abrir(const QString& tramite, int personas, qlonglong desde = 0)
    {
        return AbrirCP01(cmd, tramite, personas, desde > 0 ? QString::number(desde) : QString());
    }

    // A kind-4 filing started from an Inscripción holding the stores ALFA (5) and ZETA (7).
    std::unique_ptr<Frm_CP01> AperturaConDosTiendas()
    {
        const qlonglong previo =
            NuevoTramite(D(), cmd, QStringLiteral("1 - Inscripción"), QStringLiteral("11/01/2004"));
        EXPECT_TRUE(C().Ejecutar(
            QStringLiteral("UPDATE Form_Cp01 SET CP01_CUIT = '%1' WHERE CP01_ID = %2").arg(cuit).arg(previo)));
        Tienda(previo, QStringLiteral("ALFA"), QStringLiteral("5"));
        Tienda(previo, QStringLiteral("ZETA"), QStringLiteral("7"));
        auto f = Abrir(QStringLiteral("4 - Apertura Comercio"), -1, previo);
        EXPECT_EQ(f->Lst_Com->count(), 2);
        EXPECT_EQ(f->Fantasia(3)->text(), QStringLiteral("ALFA")); // the first store, shown on entering
        return f;
    }

    static void ClicEnLista(QListWidget* lista, const QString& texto)
    {
        const QList<QListWidgetItem*> items = lista->findItems(texto, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << texto.toStdString();
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(items[0]).center());
    }

    // The submission file's line of this print, unscrambled.
    QStringList Lineas() const
    {
        QFile f(base->Carpeta() + QStringLiteral("/Archivos/CP01_") + kNumero + QStringLiteral(".txt"));
        if (!f.open(QIODevice::ReadOnly)) return {};
        QStringList r;
        for (const QByteArray& l : f.readAll().split('\n'))
            if (!l.isEmpty()) r << MiModulo::Desenmascara(Cp1252::Decodificar(l.chopped(1)), kNumero);
        return r;
    }

    // The stamp of the first page, read back from the preview's PDF.
    static QString Sello(const VSPrinter& vp)
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("cp01.pdf"));
        if (!vp.ExportarPdf(pdf)) return QStringLiteral("<sin pdf>");
        const int dpi = 300;
        const double px = dpi / 1440.0;
        const QRect zona(int(3700 * px), int(13700 * px), int(4500 * px), int(2400 * px));
        const LecturaBarras l = LeerBarras(RenderizarPdf(pdf, dpi, 1), "PDF417", zona);
        return l.ok ? QString::fromStdString(l.texto) : QStringLiteral("<ilegible>");
    }

    QString cuit;
    qlonglong cmd = 0;
};

} // namespace

// Each command clicked as the user clicks it, with a read inside it that
// lands elsewhere: the page (its texts), its stamp and its file line carry
// what the window showed at the click and nothing of what was read later.
TEST_F(ImprimeLoMostrado, APrintPrintsAndFilesWhatWasShownWhenClicked)
{
    struct Caso {
        const char* nombre;
        std::function<std::unique_ptr<Frm_CP01>()> preparar; // the window, as the user leaves it before the click
        std::function<QPushButton*(Frm_CP01&)> boton;
        QStringList impresos; // on the page and in the line
        QStringList ajenos; // on neither
        // What the window shows afterwards; a change the other program makes inside the print.
        std::function<void(Frm_CP01&)> despues;
        QString otro; // "" none
        bool sello = false; // the stamp read back too (once: it is slow)
    };
    const Caso casos[] = {
        {"a stored store chosen in the list",
         [&] {
             auto f = AperturaConDosTiendas();
             ClicEnLista(f->Lst_Com, QStringLiteral("ZETA"));
             EXPECT_EQ(f->Fantasia(3)->text(), QStringLiteral("ZETA"));
             return f;
         },
         [](Frm_CP01& f) { return f.Cmd_ImpAperCom; },
         {"ZETA", "ACTIVIDAD ZETA", "CALLE ZETA", "523117"},
         {"ALFA", "ACTIVIDAD ALFA", "CALLE ALFA", "523115"},
         [&](Frm_CP01& f) {
             // The store printed stays chosen and shown, as saved; the list holds both.
             ASSERT_NE(f.Lst_Com->currentItem(), nullptr);
             EXPECT_EQ(f.Lst_Com->currentItem()->text(), QStringLiteral("ZETA"));
             EXPECT_EQ(f.Lst_Com->currentItem()->data(Qt::UserRole).toString(), f.Com_ID->text());
             EXPECT_EQ(f.Fantasia(3)->text(), QStringLiteral("ZETA"));
             EXPECT_EQ(f.Lst_Com->count(), 2);
         },
         QString(),
         true},
        {"a new store typed beside the stored ones",
         [&] {
             auto f = AperturaConDosTiendas();
             QTest::mouseClick(f->Cmd_Com_Nuevo, Qt::LeftButton);
             Comercio(*f, 4, {"MEDIO", "6", "01/11/2004", "CALLE MEDIO", "20", "TAFI", "4103"});
             Actividad(f->ArrayAperturas, 0, QStringLiteral("523116"), QStringLiteral("02/11/2004"),
                       QStringLiteral("ACTIVIDAD MEDIO"));
             f->TDBGrid4->ReBind();
             return f;
         },
         [](Frm_CP01& f) { return f.Cmd_ImpAperCom; },
         {"MEDIO", "ACTIVIDAD MEDIO", "CALLE MEDIO", "523116"},
         {"ALFA", "ACTIVIDAD ALFA", "ZETA"},
         [&](Frm_CP01& f) {
             ASSERT_NE(f.Lst_Com->currentItem(), nullptr);
             EXPECT_EQ(f.Lst_Com->currentItem()->text(), QStringLiteral("MEDIO"));
             EXPECT_EQ(f.Fantasia(3)->text(), QStringLiteral("MEDIO"));
             EXPECT_EQ(f.Lst_Com->count(), 3);
             EXPECT_EQ(C().Valor(QStringLiteral("SELECT Com_Activ_Nombre FROM Form_Cp01_Comercios WHERE Com_ID = ") +
                                 f.Com_ID->text()),
                       QVariant(QStringLiteral("MEDIO")));
         },
         QString()},
        {"the filing, its grid read back while another program changes it",
         [&] {
             cmd = NuevoContribuyente(D(), QStringLiteral("PEREZ JUAN")); // not yet registered
             auto f = Abrir(QStringLiteral("1 - Inscripción"), 0);
             PersonaFisicaCP01(*f, QStringLiteral("PEREZ JUAN"), cuit);
             return f;
         },
         [](Frm_CP01& f) { return f.Cmd_Imprimir; },
         {"PEREZ JUAN", "FABRICA DE PASTAS", "353019"},
         {"OTRA ACTIVIDAD"},
         [&](Frm_CP01&) {
             EXPECT_EQ(C().Valor(QStringLiteral("SELECT Act_Denominacion FROM Form_Cp01_Act")),
                       QVariant(QStringLiteral("OTRA ACTIVIDAD")));
         },
         QStringLiteral("UPDATE Form_Cp01_Act SET Act_Denominacion = 'OTRA ACTIVIDAD'")},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        QFile::remove(base->Carpeta() + QStringLiteral("/Archivos/CP01_") + kNumero + QStringLiteral(".txt"));
        std::unique_ptr<Frm_CP01> f = k.preparar();
        Dlg::Guion g;
        g.Texto(QStringLiteral("09/11/2004")).Boton(Dlg::vbYes).Impresora([](QPrinter& p) {
            p.setPageSize(QPageSize(QPageSize::A4));
            return true;
        });
        std::optional<OtroProgramaEntre> otro;
        if (!k.otro.isEmpty())
            otro.emplace(D().Manejador(), base->Archivo(), OtroProgramaEntre::Paso::LecturaTrasGuardar,
                         QStringLiteral("Form_Cp01_Act"), QStringLiteral("Act_Codigo"), k.otro);
        QTest::mouseClick(k.boton(*f), Qt::LeftButton);
        if (otro) {
            EXPECT_TRUE(otro->Hecho()) << otro->Error().toStdString();
            otro.reset();
        }

        const VSPrinter& vp = *f->VSPrinter1;
        ASSERT_EQ(vp.PageCount(), 1) << g.Mensajes().join(" | ").toStdString();
        const QStringList lineas = Lineas();
        ASSERT_EQ(lineas.size(), 1);
        const QStringList campos = lineas[0].split(QLatin1Char('|'));
        for (const QString& t : k.impresos) {
            EXPECT_NE(vp.Pagina(0).BuscarTexto(t), nullptr) << t.toStdString();
            EXPECT_TRUE(campos.contains(t)) << t.toStdString();
        }
        for (const QString& t : k.ajenos) {
            EXPECT_EQ(vp.Pagina(0).BuscarTexto(t), nullptr) << t.toStdString();
            EXPECT_FALSE(campos.contains(t)) << t.toStdString();
        }
        if (k.sello) EXPECT_EQ(Sello(vp), PlegarMancha(lineas[0]));
        k.despues(*f);
    }
}
