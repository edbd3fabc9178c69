// The built program, started as a user starts it under a file-size limit
// (`ulimit -f`), on an X server of its own and typed to with real X events:
// a save, a printout to a PDF file, a submission file and the maintenance
// window's copy that the limit refuses are told with their text and the
// Spanish cause, nothing is left half-written, the program goes on running,
// and what was typed is still there to be saved once the limit is gone
// (lifted, and set again, on the running program as `prlimit --pid` does).
// The submission file is the payment window's re-scrambling of another
// program's plain AP02 file, in a second run on a database seeded with an
// agent: it writes no database row, so the limit stands from the start, and
// once lifted the same button writes the file whole.
//
// The program runs in a process of its own with the limit set before it
// starts and the limit's signal at its default, as a shell leaves them: the
// test process's own signal settings prove nothing about the program's.
// ORMELA_ECO_DIALOGOS makes the program write each message box it shows to
// its standard error, which is how the test reads the boxes.
#include "helper_programa_real.h"

#include "shell/ArchivoPresentacion.h"
#include "shell/Esquema.h"
#include "support/BaseTemporal.h"
#include "support/EventosX.h"
#include "support/SqliteCrudo.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr rlim_t kLimite = 1024; // bytes, as `prlimit --fsize=1024` or `ulimit -f 2`
const QString kCausaLimite = QStringLiteral("El archivo supera el tamaño que el disco permite");

// In the program's process before it starts: the limit, with its signal at
// the default, as a shell leaves them.
void ConLimite()
{
    std::signal(SIGXFSZ, SIG_DFL);
    struct rlimit l;
    ::getrlimit(RLIMIT_FSIZE, &l);
    l.rlim_cur = kLimite;
    ::setrlimit(RLIMIT_FSIZE, &l);
}

// The tools and the built program, and a fresh data folder with its database.
class ProgramaConLimiteDeTamano : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIERE_EVENTOS_X();
        ASSERT_TRUE(QFileInfo(qEnvironmentVariable("ORMELA_BINARY_DIR") + QStringLiteral("/ORMELA")).isExecutable());
        ASSERT_TRUE(base.Valida()) << base.Error().toStdString();
        // The file as an earlier start left it: the password column a first
        // start adds is a write of its own, which the limit would refuse
        // before any of the writes tested here.
        SqliteCrudo crudo(base.Archivo());
        ASSERT_TRUE(crudo.Ejecutar(Esquema::SentenciaColumnaClave())) << crudo.Error().toStdString();
    }
    BaseTemporal base{false};
};

} // namespace

TEST_F(ProgramaConLimiteDeTamano, SaveFilePrintoutAndCopyAreRefusedWithTheirCauseAndNothingIsLost)
{
    ProgramaReal p;
    QString motivo;
    ASSERT_TRUE(p.Iniciar(base.Carpeta(), &motivo, ConLimite)) << motivo.toStdString();

    const QString principal = p.EsperarPrincipal();
    ASSERT_FALSE(principal.isEmpty()) << "the program " << (p.Vivo() ? "runs" : "ended") << "\n"
                                      << p.Salida().toStdString();

    // "Alta" clicked (where the focus starts after the splash depends on
    // when its key came, so Tab from there reaches no fixed button), a name
    // typed and saved with Alt+A: the save is refused by the limit with its
    // text and cause, and the program goes on.
    const QString alta = p.HacerYEsperar(
        QStringLiteral("the taxpayer's window from \"Alta\""),
        [&] {
            p.Enfocar(principal);
            p.Clic(principal, 82, 534); // "Alta", at the foot of the list, in the row of "Salir"
        },
        [&] { return p.VentanaNueva(QStringLiteral("Identificación del Contribuyente")); }, true);
    ASSERT_FALSE(alta.isEmpty());
    const QString nombre = QStringLiteral("Contribuyente Limite");
    p.Enfocar(alta);
    p.Escribir(nombre);
    p.Teclas({QStringLiteral("alt+a")});
    const QString caja = p.EsperarCaja(1);
    ASSERT_TRUE(p.Vivo()) << "the program ended: " << p.Salida().toStdString();
    EXPECT_TRUE(caja.startsWith(QStringLiteral("Error al acceder a la base de datos...\n"))) << caja.toStdString();
    EXPECT_TRUE(caja.contains(kCausaLimite)) << caja.toStdString();
    EXPECT_EQ(base.Crudo().Contar(QStringLiteral("CMD")), 0);
    p.Responder(1);
    ASSERT_TRUE(p.Vivo());
    EXPECT_TRUE(p.Ids().contains(alta)) << "the taxpayer's window closed with the refused save";

    // The limit gone, the same window saves what was typed.
    ASSERT_TRUE(p.Limitar(RLIM_INFINITY));
    p.HacerYEsperar(
        QStringLiteral("the taxpayer stored"),
        [&] {
            p.Enfocar(alta);
            p.Teclas({QStringLiteral("alt+a")});
        },
        [&] { return base.Crudo().Contar(QStringLiteral("CMD")) > 0 ? QStringLiteral("stored") : QString(); });
    EXPECT_EQ(base.Crudo().Contar(QStringLiteral("CMD"), QStringLiteral("CMD_Contribuyente = 'Contribuyente Limite'")),
              1);

    // A printout to a PDF file (Print Screen, "Sí", the printer dialog's file,
    // the preview's "Imprimir"), under the limit again: refused with the file's
    // name and the cause, no file left, the program running.
    ASSERT_TRUE(p.Limitar(kLimite));
    const QString pregunta = p.HacerYEsperar(
        QStringLiteral("the question of Print Screen"),
        [&] {
            p.Enfocar(principal);
            p.Teclas({QStringLiteral("Print")});
        },
        [&] { return p.Caja(2); }, true);
    ASSERT_EQ(pregunta, QStringLiteral("Desea imprimir..."));
    p.Responder(2);
    const QString dialogo = p.EsperarVentana(QStringLiteral("Imprimir"));
    ASSERT_FALSE(dialogo.isEmpty());
    const QStringList antes = p.Ids();
    p.Enfocar(dialogo);
    p.Teclas({QStringLiteral("Return")}); // its proposal: a PDF file in the current folder
    const QString vista = p.EsperarVentana(QStringLiteral("Tarvex"), antes);
    ASSERT_FALSE(vista.isEmpty());
    // "Imprimir", left of "Cancelar Impresión" in the top right corner.
    const QString impresa = p.HacerYEsperar(
        QStringLiteral("the printout's refusal"), [&] { p.Clic(vista, -171, 11); }, [&] { return p.Caja(3); });
    ASSERT_TRUE(p.Vivo()) << "the program ended: " << p.Salida().toStdString();
    const QString pdf = QDir(base.Carpeta()).filePath(QStringLiteral("Pantalla.pdf"));
    EXPECT_EQ(impresa, QStringLiteral("No se pudo escribir el archivo %1...\nNo se imprimió nada...\n%2")
                           .arg(QDir::toNativeSeparators(pdf), kCausaLimite));
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_FALSE(QFileInfo::exists(pdf + QStringLiteral(".tmp")));
    p.Responder(3);
    ASSERT_TRUE(p.Vivo());
    p.Clic(vista, -65, 11); // "Cancelar Impresión"

    // The copy of the data file into "Archivos" (closing the main window opens
    // the maintenance window): refused with the cause, no copy left.
    const QString mantenimiento = p.HacerYEsperar(
        QStringLiteral("the maintenance window"),
        [&] {
            p.Enfocar(principal);
            p.Clic(principal, -113, 534); // "Salir", at the foot of the column of buttons
        },
        [&] { return p.VentanaNueva(QStringLiteral("Respaldo y Recuperación de datos")); }, true);
    ASSERT_FALSE(mantenimiento.isEmpty()) << p.Salida().toStdString();
    const QString copia = p.HacerYEsperar(
        QStringLiteral("the copy's refusal"),
        [&] {
            p.Enfocar(mantenimiento);
            // "&Copiar en diskette", then "&Copiar en Disco Rígido", which the same letter reaches next.
            p.Teclas({QStringLiteral("alt+c"), QStringLiteral("alt+c"), QStringLiteral("space")});
        },
        [&] { return p.Caja(4); }, true);
    ASSERT_TRUE(p.Vivo()) << "the program ended: " << p.Salida().toStdString();
    EXPECT_TRUE(copia.startsWith(QStringLiteral("Se produjo el siguiente error: \n"))) << copia.toStdString();
    EXPECT_TRUE(copia.contains(kCausaLimite)) << copia.toStdString();
    EXPECT_TRUE(copia.endsWith(QStringLiteral("El archivo no pudo copiarse..."))) << copia.toStdString();
    const QString destino = QDir(base.Carpeta()).filePath(QStringLiteral("Archivos/Ruduvuz.mdb"));
    EXPECT_FALSE(QFileInfo::exists(destino));
    EXPECT_FALSE(QFileInfo::exists(destino + QStringLiteral(".tmp")));
    p.Responder(4);
    ASSERT_TRUE(p.Vivo());

    // It ends when the user ends it: "Salir" of the maintenance window.
    p.Enfocar(mantenimiento);
    p.Teclas({QStringLiteral("alt+s")});
    EXPECT_TRUE(p.Terminado()) << p.Estado().toStdString() << "\n" << p.Salida().toStdString();
}

// A submission file: the payment window's re-scrambling of another program's
// plain IB16/AP02 file writes one without touching the database, so the limit
// can stand from the start. The scrambled file is larger than the limit.
TEST_F(ProgramaConLimiteDeTamano, SubmissionFileIsRefusedWithItsCauseAndWrittenWholeOnceTheLimitIsLifted)
{
    // A withholding agent who keeps only an identity record: the payment
    // window opens for it without a registration filing.
    SqliteCrudo& crudo = base.Crudo();
    ASSERT_TRUE(crudo.Ejecutar(QStringLiteral("INSERT INTO CMD (CMD_Contribuyente, CMD_NumAgenteRetencion) "
                                              "VALUES ('AGENTE LIMITE SA', '1234567')")))
        << crudo.Error().toStdString();
    ASSERT_TRUE(crudo.Ejecutar(QStringLiteral("INSERT INTO Form_Cp01 (CMD_ID, CP01_FormCP01, CP01_Contribuyente) "
                                              "VALUES (%1, 0, 'AGENTE LIMITE SA')")
                                   .arg(crudo.UltimaClave())))
        << crudo.Error().toStdString();
    QStringList lineas;
    for (int i = 0; i < 40; ++i)
        lineas << QStringLiteral("IB16%1 30-12345678-9 RETENCION DE PRUEBA 0000001234567  ").arg(i, 4, 10, QChar('0'));
    {
        QFile plano(QDir(base.Carpeta()).filePath(QStringLiteral("externo.txt")));
        ASSERT_TRUE(plano.open(QIODevice::WriteOnly));
        plano.write(lineas.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
    }
    ASSERT_GT(MiModulo::BytesPresentacion(lineas, QStringLiteral("1234567")).size(), qsizetype(kLimite));
    const QDir archivos(QDir(base.Carpeta()).filePath(QStringLiteral("Archivos")));

    ProgramaReal p;
    QString motivo;
    ASSERT_TRUE(p.Iniciar(base.Carpeta(), &motivo, ConLimite)) << motivo.toStdString();
    const QString principal = p.EsperarPrincipal();
    ASSERT_FALSE(principal.isEmpty()) << p.Salida().toStdString();

    // The only taxpayer is the current one; "&ARP" comes before "&Ayuda" on Alt+A.
    const QString arp = p.HacerYEsperar(
        QStringLiteral("the payment window"),
        [&] {
            p.Enfocar(principal);
            p.Teclas({QStringLiteral("alt+a"), QStringLiteral("space")});
        },
        [&] { return p.VentanaNueva(QStringLiteral("Formulario ARP")); }, true);
    ASSERT_FALSE(arp.isEmpty()) << p.Salida().toStdString();

    // "&Encriptar AP02 Externo" and "&Encriptar IB16 Externo" share Alt+E,
    // which moves between them: the open-file dialog's title tells which one
    // was pressed, and so the file's prefix. The plain file is chosen by its path.
    int cajas = 0;
    auto encriptar = [&]() -> QString {
        const QString dialogo = p.HacerYEsperar(
            QStringLiteral("the open-file dialog of \"Encriptar\""),
            [&] {
                p.Enfocar(arp);
                p.Teclas({QStringLiteral("alt+e"), QStringLiteral("space")});
            },
            [&] { return p.VentanaNueva(QStringLiteral("Encriptar ")); }, true);
        QString prefijo;
        for (const auto& [id, nombre] : p.Ventanas())
            if (id == dialogo)
                prefijo = nombre == QStringLiteral("Encriptar Ap02")   ? QStringLiteral("Ap02_")
                    : nombre == QStringLiteral("Encriptar IB16") ? QStringLiteral("IB16_")
                                                                 : QString();
        if (prefijo.isEmpty()) return prefijo;
        p.Enfocar(dialogo);
        p.Escribir(QDir(base.Carpeta()).filePath(QStringLiteral("externo.txt")));
        p.Teclas({QStringLiteral("Return")});
        return prefijo;
    };

    // Under the limit: refused with the file's name and the cause, nothing
    // left in "Archivos" (no half file, no temporary one), the program running.
    const QString prefijo = encriptar();
    ASSERT_FALSE(prefijo.isEmpty()) << p.Salida().toStdString();
    const QString rechazo = p.EsperarCaja(++cajas);
    ASSERT_TRUE(p.Vivo()) << "the program ended: " << p.Salida().toStdString();
    EXPECT_TRUE(rechazo.startsWith(QStringLiteral("No se generó el archivo ") + prefijo)) << rechazo.toStdString();
    EXPECT_TRUE(rechazo.contains(QStringLiteral("\nNo se pudo escribir el archivo ") +
                                 QDir::toNativeSeparators(archivos.filePath(prefijo))))
        << rechazo.toStdString();
    EXPECT_TRUE(rechazo.endsWith(QStringLiteral(": ") + kCausaLimite)) << rechazo.toStdString();
    EXPECT_EQ(archivos.entryList(QDir::Files | QDir::Hidden), QStringList());
    p.Responder(cajas);
    ASSERT_TRUE(p.Vivo());
    EXPECT_TRUE(p.Ids().contains(arp)) << "the payment window closed with the refused file";

    // The limit gone, the button writes the file whole, then offers the
    // diskette and, with no drive, tells where the file lies.
    ASSERT_TRUE(p.Limitar(RLIM_INFINITY));
    const QString prefijo2 = encriptar();
    ASSERT_FALSE(prefijo2.isEmpty()) << p.Salida().toStdString();
    EXPECT_TRUE(p.EsperarCaja(++cajas).startsWith(QStringLiteral("Por favor ingrese el disquette")))
        << p.Salida().toStdString();
    p.Responder(cajas);
    EXPECT_TRUE(p.EsperarCaja(++cajas).startsWith(QStringLiteral("No se realizó la copia a disquette...")))
        << p.Salida().toStdString();
    p.Responder(cajas);
    const QStringList escritos = archivos.entryList(QDir::Files | QDir::Hidden);
    ASSERT_EQ(escritos.size(), 1) << escritos.join(QLatin1Char(' ')).toStdString();
    const QString numero = escritos[0].mid(prefijo2.size()).section(QLatin1Char('.'), 0, 0);
    EXPECT_EQ(escritos[0], prefijo2 + numero + QStringLiteral(".txt"));
    EXPECT_EQ(numero.size(), 7);
    QFile escrito(archivos.filePath(escritos[0]));
    ASSERT_TRUE(escrito.open(QIODevice::ReadOnly));
    EXPECT_EQ(escrito.readAll(), MiModulo::BytesPresentacion(lineas, numero));
    // No other box came, none offering a copy of the file that was refused.
    EXPECT_EQ(p.Cajas().size(), cajas) << p.Salida().toStdString();
    EXPECT_TRUE(p.Vivo());
}
