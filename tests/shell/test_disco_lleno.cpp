// Submission files on a full disk: every writer of the shell (a whole file,
// a first line, an appended line, the pages of a print, the diskette copy)
// fails with the system's cause, keeps the earlier file byte for byte,
// leaves no temporary file and offers no copy; with room again it writes.
#include "platform/ArchivoSeguro.h"
#include "platform/Cp1252.h"
#include "platform/Dialogos.h"
#include "platform/VSPrinter.h"
#include "shell/ArchivoPresentacion.h"
#include "shell/MiModulo.h"
#include "shell/Presentacion.h"
#include "shell/SecuenciaImpresion.h"
#include "support/DiscoLleno.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWidget>
#include <cerrno>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QByteArray kAnterior = QByteArrayLiteral("ARCHIVO ANTERIOR\r\n");
const QString kClave = QStringLiteral("2500000000");

QByteArray Leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
}

void Grabar(const QString& ruta, const QByteArray& bytes)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

class DiscoLlenoArchivos : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!disco.Valido()) GTEST_SKIP() << disco.Motivo().toStdString();
        anterior = MiModulo::MiPath;
        MiModulo::MiPath = disco.Carpeta() + QStringLiteral("/");
        ASSERT_TRUE(QDir().mkpath(MiModulo::CarpetaArchivos()));
        qunsetenv("ORMELA_DRIVE_A");
        qunsetenv("ORMELA_DRIVE_B");
    }
    void TearDown() override
    {
        disco.Vaciar();
        MiModulo::MiPath = anterior;
        qunsetenv("ORMELA_DRIVE_A");
    }
    QString Ruta(const QString& nombre) const { return MiModulo::CarpetaArchivos() + nombre; }
    // Nothing but the named files in "Archivos" (no temporary or set-aside file).
    QStringList Archivos() const { return QDir(MiModulo::CarpetaArchivos()).entryList(QDir::Files); }
    void CausaNombrada(const QString& mensaje, const QString& nombre)
    {
        EXPECT_TRUE(mensaje.startsWith(QStringLiteral("No se pudo escribir el archivo "))) << mensaje.toStdString();
        EXPECT_TRUE(mensaje.contains(QDir::toNativeSeparators(Ruta(nombre)))) << mensaje.toStdString();
        EXPECT_TRUE(mensaje.contains(disco.Causa())) << mensaje.toStdString();
    }

    DiscoLleno disco;
    QString anterior;
};

} // namespace

TEST_F(DiscoLlenoArchivos, CadaEscritorConservaElArchivoAnteriorYNombraLaCausa)
{
    const QString nombre = QStringLiteral("IB16_0012345.txt");
    const struct {
        const char* caso;
        std::function<bool(QString*)> escribir;
        QByteArray esperado; // the file once there is room again
    } casos[] = {
        {"archivo entero",
         [&](QString* e) {
             return MiModulo::EscribeArchivoPresentacion(nombre, {"UNO", "DOS"}, kClave, e);
         },
         MiModulo::BytesPresentacion({"UNO", "DOS"}, kClave)},
        {"primera linea",
         [&](QString* e) { return MiModulo::EscribeLineaPresentacion(nombre, "V1.0|X|OK", kClave, true, e); },
         MiModulo::BytesPresentacion({"V1.0|X|OK"}, kClave)},
        {"linea agregada",
         [&](QString* e) { return MiModulo::EscribeLineaPresentacion(nombre, "V1.0|Y|OK", kClave, false, e); },
         kAnterior + MiModulo::BytesPresentacion({"V1.0|Y|OK"}, kClave)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Grabar(Ruta(nombre), kAnterior);
        disco.Llenar();
        QString error;
        EXPECT_FALSE(c.escribir(&error));
        disco.Vaciar();
        CausaNombrada(error, nombre);
        EXPECT_EQ(Leer(Ruta(nombre)), kAnterior);
        EXPECT_EQ(Archivos(), QStringList{nombre});
        // With room again the same call writes the whole file.
        ASSERT_TRUE(c.escribir(&error)) << error.toStdString();
        EXPECT_EQ(Leer(Ruta(nombre)), c.esperado);
        EXPECT_EQ(Archivos(), QStringList{nombre});
    }
}

TEST_F(DiscoLlenoArchivos, ImpresionQueFallaEnLaSegundaPaginaDejaElArchivoAnteriorYNoOfreceCopia)
{
    // The pages of a registration or annual print: page 1 replaces the file,
    // page 2 appends; the disk fills up in between.
    const QString prefijo = QStringLiteral("CP01_");
    const QString nombre = Presentacion::NombreArchivo(prefijo, kClave);
    Grabar(Ruta(nombre), kAnterior);
    QWidget ventana;
    VSPrinter vp;
    auto paginas = [&](bool llenar) {
        return [&, llenar](QString* error) {
            QString l1 = QStringLiteral("V1.0|PAGINA 1|OK");
            if (!Presentacion::Diskette_CP01(prefijo, kClave, l1, 1, error)) return false;
            if (llenar) disco.Llenar();
            vp.NewPage();
            QString l2 = QStringLiteral("V1.0|PAGINA 2|OK");
            return Presentacion::Diskette_CP01(prefijo, kClave, l2, 2, error);
        };
    };
    {
        Dlg::Guion guion;
        QString error;
        EXPECT_FALSE(SecuenciaImpresion::ProducirPresentacion(vp, &ventana, prefijo, kClave, paginas(true), &error));
        disco.Vaciar();
        CausaNombrada(error, nombre);
        EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join("|").toStdString(); // no copy offered
        EXPECT_EQ(vp.PageCount(), 0);
        EXPECT_EQ(Leer(Ruta(nombre)), kAnterior);
        EXPECT_EQ(Archivos(), QStringList{nombre});
    }
    {
        // With room the print replaces it and the copy is offered once.
        Dlg::Guion guion;
        QString error;
        EXPECT_TRUE(SecuenciaImpresion::ProducirPresentacion(vp, &ventana, prefijo, kClave, paginas(false), &error));
        EXPECT_EQ(Leer(Ruta(nombre)), MiModulo::BytesPresentacion({"V1.0|PAGINA 1|OK", "V1.0|PAGINA 2|OK"}, kClave));
        EXPECT_EQ(Archivos(), QStringList{nombre});
        EXPECT_EQ(guion.Mensajes().filter(QRegularExpression("^Por favor ingrese el disquette")).size(), 1)
            << guion.Mensajes().join("|").toStdString();
    }
}

TEST_F(DiscoLlenoArchivos, CopiaADisqueteLlenoConservaLaCopiaAnterior)
{
    // The submission file on an ordinary disk, the diskette full.
    QTemporaryDir origen;
    ASSERT_TRUE(origen.isValid());
    MiModulo::MiPath = origen.path() + QStringLiteral("/");
    const QString nombre = QStringLiteral("CP03SID3_000123456.txt");
    ASSERT_TRUE(MiModulo::EscribeLineaPresentacion(nombre, QString(300, QLatin1Char('7')), kClave, true));
    const QString copia = disco.Carpeta() + QStringLiteral("/") + nombre;
    Grabar(copia, kAnterior);
    qputenv("ORMELA_DRIVE_A", disco.Carpeta().toUtf8());
    disco.Llenar();
    Dlg::Guion guion;
    guion.Boton(Dlg::vbOK).Boton(Dlg::vbYes);
    EXPECT_FALSE(MiModulo::CopiaDisquete(nombre));
    disco.Vaciar();
    const QStringList m = guion.Mensajes();
    ASSERT_EQ(m.size(), 3) << m.join("|").toStdString();
    EXPECT_TRUE(m[2].startsWith("Error al realizar la copia en disquette A:\\...")) << m[2].toStdString();
    EXPECT_TRUE(m[2].contains(disco.Causa())) << m[2].toStdString();
    EXPECT_FALSE(m.contains("Copia finalizada..."));
    EXPECT_EQ(Leer(copia), kAnterior);
    EXPECT_EQ(QDir(disco.Carpeta()).entryList(QDir::Files), QStringList{nombre});
}

TEST(CausaDelSistema, LasComunesEnCastellanoYLasDemasComoLasDaElSistema)
{
    // By the code the C library gives, and by the text a QFile reports for it.
    const struct {
        int codigo;
        const char* texto;
    } casos[] = {
        {ENOSPC, "El disco está lleno"},
        {EACCES, "No tiene permiso para usar el archivo o la carpeta"},
        {EROFS, "El disco es de sólo lectura"},
        {EIO, "Error de entrada/salida en el disco"},
        {ENOENT, "El archivo o la carpeta no existe"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(ArchivoSeguro::MotivoSistema(c.codigo), QString::fromUtf8(c.texto));
        EXPECT_EQ(ArchivoSeguro::MotivoSistema(QString::fromLocal8Bit(std::strerror(c.codigo))), QString::fromUtf8(c.texto));
    }
    // Every other code too, never in the C library's words.
    for (int codigo = 1; codigo < 134; ++codigo) {
        const QString ingles = QString::fromLocal8Bit(std::strerror(codigo));
        for (const QString& m : {ArchivoSeguro::MotivoSistema(codigo), ArchivoSeguro::MotivoSistema(ingles)})
            EXPECT_TRUE(!m.isEmpty() && m != ingles) << codigo << ": " << m.toStdString();
    }
    EXPECT_EQ(ArchivoSeguro::MotivoSistema(EHWPOISON), QStringLiteral("Error del sistema número %1").arg(EHWPOISON));
    EXPECT_EQ(ArchivoSeguro::MotivoSistema(QStringLiteral("Cualquier otro motivo")), QStringLiteral("Cualquier otro motivo"));

    // A missing folder, as the writer reports it.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString error;
    EXPECT_FALSE(ArchivoSeguro::EscribirReemplazando(dir.filePath(QStringLiteral("no/hay.txt")), "x", &error));
    EXPECT_TRUE(error.endsWith(QStringLiteral("El archivo o la carpeta no existe"))) << error.toStdString();
}
