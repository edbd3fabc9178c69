// Times the register import of 100,000 lines: (a) the routine the import
// panel runs, progress reporting on, into a fresh database copy holding one
// return, until its commit; (b) the sqlcipher shell keying a second copy and
// running .import of the same records, written beforehand as a TAB file in
// the column order of Retenciones with the values the import stores. Prints
// both times, both row counts and the ratio (a)/(b). Not a test.
#include "monthly/ImportacionRegistros.h"
#include "platform/AccesoDatos.h"
#include "platform/FechaJet.h"
#include "shell/Esquema.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

const int kLineas = 100000;
const QString kClave = QStringLiteral("clave-de-medicion");

AccesoDatos* abrir(const QString& archivo)
{
    auto* ad = new AccesoDatos;
    ad->Conexion = QStringLiteral("PROVIDER=Microsoft.Jet.OLEDB.4.0;Jet OLEDB:Database Password=%1;Data Source=%2;")
                       .arg(kClave, archivo);
    ad->Abrir(QString(), 20);
    return ad;
}

// A valid CUIT for a number: the check digit of the ten digits (weights 5 4 3 2 7 6 5 4 3 2).
QString cuit(int n)
{
    for (int k = 0;; ++k) {
        const QString diez = QStringLiteral("30%1").arg(70000000 + n * 7 + k, 8, 10, QLatin1Char('0'));
        static const int pesos[10] = {5, 4, 3, 2, 7, 6, 5, 4, 3, 2};
        int s = 0;
        for (int i = 0; i < 10; ++i) s += pesos[i] * (diez[i].unicode() - '0');
        const int dv = (11 - s % 11) % 11;
        if (dv == 10) continue;
        return diez.left(2) + QLatin1Char(' ') + diez.mid(2) + QLatin1Char(' ') + QString::number(dv);
    }
}

QString grupos(qlonglong centavos)
{
    QString entero = QString::number(centavos / 100);
    for (int i = int(entero.size()) - 3; i > 0; i -= 3) entero.insert(i, QLatin1Char('.'));
    return entero + QLatin1Char(',') + QStringLiteral("%1").arg(centavos % 100, 2, 10, QLatin1Char('0'));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("base.mdb"));
    QString error;
    if (!Esquema::CrearBase(base, kClave, &error)) {
        std::printf("no database: %s\n", qPrintable(error));
        return 1;
    }
    qlonglong sid = 0;
    {
        std::unique_ptr<AccesoDatos> ad(abrir(base));
        ad->Ejecutar(QStringLiteral("INSERT INTO CMD (CMD_Contribuyente) VALUES ('MEDICION')"), QStringLiteral("OK"));
        ad->Ejecutar(QStringLiteral("INSERT INTO Form_Cp01 (CMD_ID) VALUES (?)"), QStringLiteral("OK"),
                     {ad->UltimaClave()});
        ad->Ejecutar(QStringLiteral("INSERT INTO Form_Sid3 (CP01_ID, Sid_Mes, Sid_Año) VALUES (?, 11, 2003)"),
                     QStringLiteral("OK"), {ad->UltimaClave()});
        sid = ad->UltimaClave();
    }
    const QString copiaA = dir.filePath(QStringLiteral("a.mdb")), copiaB = dir.filePath(QStringLiteral("b.mdb"));
    QFile::copy(base, copiaA);
    QFile::copy(base, copiaB);

    // The input file and, with the values the import stores, the TAB file of the shell.
    const QString entrada = dir.filePath(QStringLiteral("entrada.txt"));
    const QString tabulado = dir.filePath(QStringLiteral("retenciones.tsv"));
    {
        QFile e(entrada), t(tabulado);
        e.open(QIODevice::WriteOnly);
        t.open(QIODevice::WriteOnly);
        const QString relleno = QStringLiteral("ÁÉÍÓÚ ñandú O'Higgins acción pingüino ");
        for (int i = 0; i < kLineas; ++i) {
            const QDate fecha = QDate(2003, 11, 1).addDays(i % 30);
            const QString concepto = (QStringLiteral("Retención %1 ").arg(i) + relleno + relleno).left(50);
            const QString nombre = (QStringLiteral("D'Agostino y Cía. %1 ").arg(i % 977) + relleno).left(50);
            const qlonglong centavos = 100 + qlonglong(i) * 7919 % 99999900;
            const QString c = cuit(i % 5000);
            e.write((fecha.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char('\t') + concepto + QLatin1Char('\t') +
                     grupos(centavos) + QLatin1Char('\t') + nombre + QLatin1Char('\t') + c + QStringLiteral("\r\n"))
                        .toUtf8());
            const QString guardado = ImportacionRegistros::CUITGuardado(c);
            QString conceptoGuardado = concepto, nombreGuardado = nombre;
            conceptoGuardado.replace(QLatin1Char('\''), QChar(0x00B4));
            nombreGuardado.replace(QLatin1Char('\''), QChar(0x00B4));
            // Per_ID, Sid_ID, Per_Fecha, Per_Concepto, Per_Monto, Per_Mes, Per_Año, Per_Responsable, Per_CUIT,
            // Per_NumAgenteRet
            t.write((QStringList{QString::number(i + 1), QString::number(sid),
                                 QString::number(qlonglong(FechaJet::Numero(fecha))), conceptoGuardado,
                                 QString::number(centavos / 100.0, 'f', 2), QStringLiteral("11"),
                                 QStringLiteral("2003"), nombreGuardado, guardado, QString()}
                         .join(QLatin1Char('\t')) +
                     QLatin1Char('\n'))
                        .toUtf8());
        }
    }

    // (a) The import routine, progress on, until its commit.
    double msA = 0;
    qlonglong filasA = 0;
    {
        std::unique_ptr<AccesoDatos> ad(abrir(copiaA));
        ad->Ejecutar(QStringLiteral("SELECT count(*) FROM sqlite_master"), QString()); // key derivation first
        ImportacionRegistros::Avance avance;
        QElapsedTimer ultimo;
        ultimo.start();
        qint64 ultimoValor = 0;
        avance.progreso = [&](qint64 leidos, qint64) {
            if (ultimo.elapsed() >= 2000) {
                ultimo.restart();
                ultimoValor = leidos;
            }
            return true;
        };
        QElapsedTimer t;
        t.start();
        const auto r = ImportacionRegistros::Importar(*ad, QStringLiteral("Retenciones"), sid, QStringLiteral("11"),
                                                      QStringLiteral("2003"), entrada, avance);
        msA = t.nsecsElapsed() / 1e6;
        (void)ultimoValor;
        if (!r.confirmado) std::printf("the import did not commit\n");
        Recordset rs;
        ad->AbrirConsulta(QStringLiteral("Select count(*) as n from Retenciones"), rs);
        filasA = rs.Campo(QStringLiteral("n")).toLongLong();
    }

    // (b) The sqlcipher shell keying the second copy and importing the TAB file.
    double msB = 0;
    qlonglong filasB = 0;
    {
        QProcess p;
        const QString guion = QStringLiteral("PRAGMA key = '%1';\n.mode tabs\n.import %2 Retenciones\n"
                                             "SELECT count(*) FROM Retenciones;\n")
                                  .arg(kClave, tabulado);
        QElapsedTimer t;
        t.start();
        p.start(QStringLiteral("sqlcipher"), {copiaB});
        p.write(guion.toUtf8());
        p.closeWriteChannel();
        p.waitForFinished(-1);
        msB = t.nsecsElapsed() / 1e6;
        const QByteArray salida = p.readAllStandardOutput().trimmed();
        filasB = salida.split('\n').last().trimmed().toLongLong();
        const QByteArray errores = p.readAllStandardError().trimmed();
        if (!errores.isEmpty()) std::printf("sqlcipher said: %s\n", errores.left(300).constData());
    }

    std::printf("(a) import routine: %.1f ms, %lld rows\n", msA, filasA);
    std::printf("(b) sqlcipher .import: %.1f ms, %lld rows\n", msB, filasB);
    std::printf("ratio (a)/(b): %.2f (target at most 2.0: %s)\n", msB > 0 ? msA / msB : 0.0,
                msB > 0 && msA / msB <= 2.0 ? "met" : "NOT met");
    return 0;
}
