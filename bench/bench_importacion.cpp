// Times the register import engine against the sqlcipher shell loading the
// same 100,000 withholding lines into the same table of a fresh database
// (one taxpayer each), and prints both times and their ratio. The shell runs
// as a child process keyed through its standard input; its time is its wall
// time less that of a run on an empty file.
#include "agents/ImportacionRegistro.h"
#include "platform/AccesoDatos.h"
#include "platform/Cp1252.h"
#include "platform/Dialogos.h"
#include "shell/Esquema.h"
#include "shell/MiModulo.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Row count each side must reach. Any round where either side misses it ends the loop, prints the
// error line and makes main return 1.
const int kLineas = 100000;

// Builds the connection text for the name "x" and takes what lies between "Password=" and the next
// ';'. For "...;Password=abc;Data..." the index lands on 'a' and mid returns "abc". The same key
// creates both databases and keys the shell.
QString Clave()
{
    // The program's own password, as the connection text carries it.
    const QString c = AccesoDatos::ConexionPara(QStringLiteral("x"));
    const QString marca = QStringLiteral("Password=");
    const int i = c.indexOf(marca) + marca.size();
    return c.mid(i, c.indexOf(QLatin1Char(';'), i) - i);
}

// Returns one tab-separated withholding line. %1 makes each name unique and %2 is i % 9999. %3 is
// the day 1 + i % 28, zero-padded to two digits, so the June date is always valid. %4 is i %
// 9999999, zero-padded to seven digits. For i = 30 that gives day "03", %2 = 30 and %4 "0000030".
QString Linea(int i)
{
    return QStringLiteral(
               "1234/5\tPEÑA JOSÉ MARÍA %1\t20-11111111/2\t902-222222/07\tAVDA. SÁENZ PEÑA\t%2\t\t\t\t\t\t0381\t"
               "4556677\t4000\tSAN MIGUEL DE TUCUMÁN\tVALDORA\t%3/06/2004\t%4\tCÓRDOBA\t%3/06/2004\t2.500,00\t"
               "1,5\t37,50")
        .arg(i)
        .arg(i % 9999)
        .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
        .arg(i % 9999999, 7, 10, QLatin1Char('0'));
}

// Inserts a CMD row, then a Form_Cp01 row tied to it through the key UltimaClave reports. It
// returns the Form_Cp01 key, so each database gets its own taxpayer key.
qlonglong Contribuyente(AccesoDatos& d)
{
    d.Ejecutar(
        QStringLiteral("INSERT INTO CMD (CMD_Contribuyente, CMD_NumAgenteRetencion) VALUES ('AGENTE', '1234/5')"),
        QStringLiteral("OK"));
    const qlonglong cmd = d.UltimaClave();
    d.Ejecutar(QStringLiteral("INSERT INTO Form_Cp01 (CMD_ID, CP01_Contribuyente) VALUES (%1, 'AGENTE')").arg(cmd),
               QStringLiteral("OK"));
    return d.UltimaClave();
}

// Returns -1 when the count query fails or yields no row, so a failed count can never equal
// kLineas.
qlonglong Filas(AccesoDatos& d)
{
    Recordset rs;
    if (d.AbrirConsulta(QStringLiteral("Select count(*) as n from Form_AgentRetencion"), rs) != 1 || rs.Eof())
        return -1;
    return rs.Campo(QStringLiteral("n")).toLongLong();
}

// Reuses the object by replacing its connection text. Success is judged only by Estado not reading
// "Error".
bool Abrir(AccesoDatos& d, const QString& archivo)
{
    d.Conexion = AccesoDatos::ConexionPara(archivo);
    d.Abrir(QString(), 20);
    return d.Estado() != QLatin1String("Error");
}

// The timer starts before launch, so the time includes process start-up and keying; main subtracts
// an empty-file run to remove that part. It returns -1 only when the program cannot start.
// Otherwise the time is returned even when stderr has text, whose first 300 characters go to
// *error.
double Shell(const QString& base, const QString& archivo, QString* error)
{
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral("sqlcipher"), {base});
    if (!p.waitForStarted()) {
        *error = QStringLiteral("sqlcipher no arrancó");
        return -1;
    }
    QString guion = QStringLiteral("PRAGMA key = '%1';\n.separator \"\\t\"\n.import '%2' Form_AgentRetencion\n")
                        .arg(Clave().replace(QLatin1Char('\''), QStringLiteral("''")), archivo);
    p.write(guion.toUtf8());
    // Closing standard input ends the script so the shell exits; waitForFinished(-1) waits with no
    // timeout.
    p.closeWriteChannel();
    p.waitForFinished(-1);
    const double s = t.elapsed() / 1000.0;
    const QByteArray err = p.readAllStandardError();
    if (!err.isEmpty()) *error = QString::fromUtf8(err).left(300);
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString baseMotor = dir.filePath(QStringLiteral("motor.mdb"));
    const QString baseShell = dir.filePath(QStringLiteral("shell.mdb"));
    QString error;
    if (!Esquema::CrearBase(baseMotor, Clave(), &error) || !Esquema::CrearBase(baseShell, Clave(), &error)) {
        std::printf("No se pudo crear la base: %s\n", qPrintable(error));
        return 1;
    }

    // The same lines: Windows-1252 for the import, and for the shell led by
    // the key and CP01_ID the file never carries, with the four marks empty.
    AccesoDatos& motor = MiModulo::Datos();
    // This second connection is closed before each sqlcipher run and reopened only to empty the
    // table or count its rows.
    AccesoDatos shell;
    if (!Abrir(motor, baseMotor) || !Abrir(shell, baseShell)) {
        std::printf("No se pudo abrir la base\n");
        return 1;
    }
    // Each database has its own CP01 key, and the shell file must carry cp01Shell in every row.
    const qlonglong cp01Motor = Contribuyente(motor);
    const qlonglong cp01Shell = Contribuyente(shell);
    shell.Cerrar();
    QByteArray paraMotor, paraShell;
    for (int i = 1; i <= kLineas; ++i) {
        const QString l = Linea(i);
        paraMotor += Cp1252::Codificar(l) + "\r\n";
        // The engine file is Windows-1252 with CRLF endings; the shell file is UTF-8 with LF
        // endings and i as its row key.
        paraShell += QStringLiteral("%1\t%2\t%3\t\t\t\t\n").arg(i).arg(cp01Shell).arg(l).toUtf8();
    }
    const QString archivoMotor = dir.filePath(QStringLiteral("motor.txt"));
    const QString archivoShell = dir.filePath(QStringLiteral("shell.txt"));
    const QString archivoVacio = dir.filePath(QStringLiteral("vacio.txt"));
    // Opening for writing creates the empty file; the temporary QFile closes it at the end of the
    // statement.
    QFile(archivoVacio).open(QIODevice::WriteOnly);
    for (const auto& [ruta, datos] : {std::pair{archivoMotor, paraMotor}, std::pair{archivoShell, paraShell}}) {
        QFile f(ruta);
        f.open(QIODevice::WriteOnly);
        f.write(datos);
    }

    Importacion::Estructura e;
    // Reads the table's columns with AgRet_ID as key. A failure ends the program before any
    // timing.
    if (!Importacion::LeerEstructura(motor, QStringLiteral("Form_AgentRetencion"), QStringLiteral("AgRet_ID"), e)) {
        std::printf("No se leyeron las columnas\n");
        return 1;
    }
    Importacion::Importador imp(motor, e, cp01Motor);
    // Answers the import's questions with no user present. When the low three bits of the style
    // equal vbYesNo it answers Yes, otherwise OK.
    imp.Preguntar = [](const QString&, int estilo, const QString&) {
        return (estilo & 7) == Dlg::vbYesNo ? int(Dlg::vbYes) : int(Dlg::vbOK);
    };

    // Five rounds on a shared machine; each side keeps its best. Every round
    // starts from an empty table on both sides.
    double sMotor = 1e9, sShell = 1e9, vacio = 0;
    qlonglong filasMotor = -1, filasShell = -1, rechazados = 0;
    QString errorShell;
    for (int ronda = 0; ronda < 5; ++ronda) {
        // Emptied outside the timer, so each timed import starts from an empty table.
        motor.Ejecutar(QStringLiteral("DELETE FROM Form_AgentRetencion"), QStringLiteral("OK"));
        QElapsedTimer t;
        t.start();
        const Importacion::Resultado r = imp.Importar(archivoMotor);
        sMotor = std::min(sMotor, t.elapsed() / 1000.0);
        // Rows are counted only when the import reports it saved; otherwise -1 forces the failure
        // path.
        filasMotor = r.guardado ? Filas(motor) : -1;
        rechazados = r.rechazados;

        if (Abrir(shell, baseShell)) {
            shell.Ejecutar(QStringLiteral("DELETE FROM Form_AgentRetencion"), QStringLiteral("OK"));
            shell.Cerrar();
        }
        errorShell.clear();
        // The empty run comes right before the full one in every round. Example: a full run of
        // 0.40 s less an empty run of 0.05 s counts as 0.35 s.
        vacio = Shell(baseShell, archivoVacio, &errorShell);
        const double lleno = Shell(baseShell, archivoShell, &errorShell);
        sShell = std::min(sShell, lleno - vacio);
        if (Abrir(shell, baseShell)) {
            filasShell = Filas(shell);
            shell.Cerrar();
        }
        if (filasMotor != kLineas || filasShell != kLineas) break;
    }
    motor.Cerrar();

    std::printf("Importación de %d líneas en Form_AgentRetencion\n", kLineas);
    std::printf("  motor de importación : %8.3f s  (%lld filas, %lld rechazadas)\n", sMotor, filasMotor, rechazados);
    std::printf("  shell sqlcipher      : %8.3f s  (%lld filas; %.3f s de arranque descontados)\n", sShell, filasShell,
                vacio);
    if (!errorShell.isEmpty()) std::printf("  shell dijo: %s\n", qPrintable(errorShell));
    // The ratio is guarded against a zero shell time; a value above 1 means the engine was slower
    // than the shell.
    std::printf("  razón motor / shell  : %8.2fx (meta: a lo sumo 2x)\n", sShell > 0 ? sMotor / sShell : 0.0);
    const bool ok = filasMotor == kLineas && filasShell == kLineas;
    if (!ok) std::printf("  ERROR: se esperaban %d filas de cada lado\n", kLineas);
    return ok ? 0 : 1;
}
