// The registers dialog of a monthly return on a register of 1,000,000 rows
// (as the import builds one), each figure beside the bare database work:
//   opening   the dialog shown until its list, count and total are there and
//             the list is drawn, beside its list's statement alone: the same
//             SQLite text stepped through every row with the raw SQLCipher C
//             API (the same Jet functions and collation registered), every
//             value read out and none kept (the same statement read into a
//             recordset by the data layer is printed too);
//   "Borrar todos"  from the "Sí" given to its question to the message "Se
//             borraron todos los registros...", beside the same DELETE alone
//             on an identical copy of the file through the raw API.
// The opening and the statements are the best of their rounds, each delete
// on a fresh copy of the file. Printed for comparison: one row deleted with
// "Borrar" from that register, from its "Sí" until the list is read again.
// Arguments: rows (default 1000000), rounds (default 3). Not a test.
#include "monthly/Frm_Registraciones.h"
#include "monthly/RegistrosSid3.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/EsperaDatos.h"
#include "platform/FechaJet.h"
#include "platform/GrillaEnlazada.h"
#include "platform/JetSql.h"
#include "platform/Regional.h"
#include "shell/Esquema.h"
#include "shell/MiModulo.h"

#include <sqlcipher/sqlite3.h>

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const QString kTabla = QStringLiteral("Retenciones");

sqlite3* abrirCrudo(const QString& archivo)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(archivo.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    AccesoDatos::Llavear(db, AccesoDatos::ConexionPara(archivo));
    // As the program's connection: the key derived, its functions and collation, its foreign keys.
    sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
    RegistrarFuncionesJet(db);
    return db;
}

bool ejecutar(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) == SQLITE_OK) return true;
    std::printf("%s: %s\n", sql, error ? error : "?");
    sqlite3_free(error);
    return false;
}

// A taxpayer, a registration and a return of 11/2003 with `filas` withholding
// rows of the kinds an import stores; the return's key.
qlonglong sembrar(const QString& archivo, int filas)
{
    sqlite3* db = abrirCrudo(archivo);
    qlonglong sid = 0;
    if (ejecutar(db, "INSERT INTO CMD (CMD_Contribuyente) VALUES ('MEDICION')") &&
        ejecutar(db, "INSERT INTO Form_Cp01 (CMD_ID) VALUES (1)") &&
        ejecutar(db, "INSERT INTO Form_Sid3 (CP01_ID, Sid_Mes, \"Sid_Año\") VALUES (1, 11, 2003)")) {
        sid = sqlite3_last_insert_rowid(db);
        ejecutar(db, "BEGIN");
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO Retenciones (Sid_ID, Per_Fecha, Per_Concepto, Per_Monto, Per_Mes, \"Per_Año\", "
                           "Per_Responsable, Per_CUIT, Per_NumAgenteRet) VALUES (?, ?, ?, ?, 11, 2003, ?, ?, NULL)",
                           -1, &st, nullptr);
        for (int i = 0; i < filas; ++i) {
            const QByteArray concepto = QStringLiteral("Retención %1 pingüino ñandú O´Higgins").arg(i).toUtf8();
            const QByteArray agente = QStringLiteral("D´Agostino y Cía. %1").arg(i % 977).toUtf8();
            const QByteArray cuit = QStringLiteral("30-%1/5").arg(70000000 + i % 5000).toUtf8();
            sqlite3_bind_int64(st, 1, sid);
            sqlite3_bind_double(st, 2, FechaJet::Numero(QDate(2003, 11, 1).addDays(i % 30)));
            sqlite3_bind_text(st, 3, concepto.constData(), int(concepto.size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(st, 4, double(100 + qlonglong(i) * 7919 % 99999900) / 100.0);
            sqlite3_bind_text(st, 5, agente.constData(), int(agente.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 6, cuit.constData(), int(cuit.size()), SQLITE_TRANSIENT);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        ejecutar(db, "COMMIT");
    }
    sqlite3_close(db);
    return sid;
}

bool abrirDatos(const QString& archivo)
{
    AccesoDatos& datos = MiModulo::Datos();
    datos.Cerrar();
    datos.Conexion = AccesoDatos::ConexionPara(archivo);
    datos.Abrir(QString(), 20);
    return datos.Estado() == QLatin1String("Abierta");
}

// The SQLite text the data layer prepares for the dialog's list.
std::string textoDeLaLista(qlonglong sid)
{
    AccesoDatos& datos = MiModulo::Datos();
    sqlite3* db = datos.Manejador();
    static std::string visto;
    visto.clear();
    sqlite3_trace_v2(
        db, SQLITE_TRACE_STMT,
        [](unsigned, void*, void* p, void*) {
            if (visto.empty()) visto = sqlite3_sql(static_cast<sqlite3_stmt*>(p));
            return 0;
        },
        nullptr);
    Recordset rs;
    datos.AbrirConsulta(RegistrosSid3::SentenciaLista(kTabla, 0), rs, {sid});
    // The data layer's own watch on its statements, as it was.
    EsperaDatos::Instalar(db, EsperaDatos::kPlazo);
    return visto;
}

// The statement alone: every row stepped and every value read out of it
// (numbers as numbers, texts as their bytes), nothing kept: the floor any
// list of these rows stands on.
double consultaCruda(sqlite3* db, const std::string& sql, qlonglong sid, qlonglong* filas)
{
    QElapsedTimer t;
    t.start();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &st, nullptr);
    sqlite3_bind_int64(st, 1, sid);
    const int n = sqlite3_column_count(st);
    qlonglong leidas = 0, bytes = 0;
    double suma = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++leidas;
        for (int c = 0; c < n; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER:
                bytes += sqlite3_column_int64(st, c) & 1;
                break;
            case SQLITE_FLOAT:
                suma += sqlite3_column_double(st, c);
                break;
            case SQLITE_NULL:
                break;
            default:
                if (const unsigned char* texto = sqlite3_column_text(st, c))
                    bytes += texto[0] + sqlite3_column_bytes(st, c);
            }
        }
    }
    sqlite3_finalize(st);
    const double ms = t.nsecsElapsed() / 1e6;
    static volatile double sumidero = 0; // what was read is used
    sumidero = sumidero + double(bytes) + suma;
    *filas = leidas;
    return ms;
}

// The same DELETE the dialog runs.
double borrarCrudo(const QString& archivo, qlonglong sid, qlonglong* borradas)
{
    sqlite3* db = abrirCrudo(archivo);
    QElapsedTimer t;
    t.start();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "DELETE FROM Retenciones WHERE Sid_ID = ?", -1, &st, nullptr);
    sqlite3_bind_int64(st, 1, sid);
    if (sqlite3_step(st) != SQLITE_DONE) std::printf("the raw delete failed: %s\n", sqlite3_errmsg(db));
    sqlite3_finalize(st);
    const double ms = t.nsecsElapsed() / 1e6;
    *borradas = sqlite3_changes(db);
    sqlite3_close(db);
    return ms;
}

// The same statement read into a recordset by the data layer, as the dialog reads it.
double consultaCapa(qlonglong sid)
{
    QElapsedTimer t;
    t.start();
    Recordset rs;
    MiModulo::Datos().AbrirConsulta(RegistrosSid3::SentenciaLista(kTabla, 0), rs, {sid});
    return t.nsecsElapsed() / 1e6;
}

struct Dialogo {
    QLineEdit monto;
    QLabel cantidad;
    std::unique_ptr<Frm_Registraciones> f;
};

// Shows the dialog and waits until its list, count and total are there and drawn.
double abrirDialogo(Dialogo& d, qlonglong sid)
{
    const EntradaRegistros e{kTabla, &d.monto, &d.cantidad, QString::number(sid), QStringLiteral("11"),
                             QStringLiteral("2003")};
    QElapsedTimer t;
    t.start();
    d.f = std::make_unique<Frm_Registraciones>(e);
    d.f->show();
    while (d.f->Lab_TotalRegistros->text().isEmpty() && t.elapsed() < 600000) QApplication::processEvents();
    d.f->TDBGrid1->viewport()->repaint();
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    Regional::PrepararFechasDelSistema();
    QApplication app(argc, argv);
    const int filas = argc > 1 ? std::max(1, atoi(argv[1])) : 1000000;
    const int rondas = argc > 2 ? std::max(1, atoi(argv[2])) : 3;

    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("base.mdb"));
    const QString c = AccesoDatos::ConexionPara(QStringLiteral("x"));
    const int i = int(c.indexOf(QStringLiteral("Password="))) + 9;
    QString error;
    if (!Esquema::CrearBase(base, c.mid(i, c.indexOf(QLatin1Char(';'), i) - i), &error)) {
        std::printf("no database: %s\n", qPrintable(error));
        return 1;
    }
    QElapsedTimer siembra;
    siembra.start();
    const qlonglong sid = sembrar(base, filas);
    if (sid == 0) return 1;
    std::printf("register of %d rows written in %.1f s (%.0f MB)\n", filas, siembra.elapsed() / 1000.0,
                QFileInfo(base).size() / 1e6);

    Dlg::Guion guion;
    double abrir = 1e18, consulta = 1e18, capa = 1e18, borrar = 1e18, borrarSolo = 1e18;
    QString cuenta;
    qlonglong leidas = 0, borradas = 0;
    for (int r = 0; r < rondas; ++r) {
        const QString copia = dir.filePath(QStringLiteral("copia.mdb"));
        QFile::remove(copia);
        QFile::copy(base, copia);
        if (!abrirDatos(copia)) {
            std::printf("the copy did not open\n");
            return 1;
        }
        // The list's statement alone, on the program's own connection.
        if (r == 0) {
            const std::string sql = textoDeLaLista(sid);
            std::printf("the list's statement: %s\n", sql.c_str());
            sqlite3* crudo = abrirCrudo(copia);
            for (int k = 0; k < 5; ++k) consulta = std::min(consulta, consultaCruda(crudo, sql, sid, &leidas));
            sqlite3_close(crudo);
            for (int k = 0; k < 5; ++k) capa = std::min(capa, consultaCapa(sid));
        }
        Dialogo d;
        abrir = std::min(abrir, abrirDialogo(d, sid));
        cuenta = d.f->Lab_TotalRegistros->text();

        // "Borrar todos": "Sí", then the closing message.
        QElapsedTimer t;
        double desdeSi = -1;
        guion.Olvidar();
        guion.Boton(Dlg::vbYes).Boton(Dlg::vbOK);
        guion.alPreguntar = [&](const Dlg::Pregunta&) {
            if (guion.Preguntas().size() == 1)
                t.start();
            else if (desdeSi < 0)
                desdeSi = t.nsecsElapsed() / 1e6;
        };
        d.f->BorrarTodos_Click();
        guion.alPreguntar = nullptr;
        if (guion.Mensajes().value(1) != QLatin1String("Se borraron todos los registros...")) {
            std::printf("the delete said: %s\n", qPrintable(guion.Mensajes().join(QLatin1String(" / "))));
            return 1;
        }
        borrar = std::min(borrar, desdeSi);
        d.f->reject();
        d.f.reset();
        MiModulo::Datos().Cerrar();

        QFile::remove(copia);
        QFile::copy(base, copia);
        borrarSolo = std::min(borrarSolo, borrarCrudo(copia, sid, &borradas));
    }

    // One row deleted with "Borrar" from the middle of that register, from
    // its "Sí" until the list is read again, for comparison with the opening.
    double borrarUna = -1;
    {
        const QString copia = dir.filePath(QStringLiteral("copia.mdb"));
        QFile::remove(copia);
        QFile::copy(base, copia);
        if (!abrirDatos(copia)) return 1;
        Dialogo d;
        abrirDialogo(d, sid);
        d.f->TDBGrid1->SetBookmark(filas / 2);
        QElapsedTimer t;
        guion.Olvidar();
        guion.Boton(Dlg::vbYes).Boton(Dlg::vbOK);
        guion.alPreguntar = [&](const Dlg::Pregunta&) {
            if (guion.Preguntas().size() == 1) t.start();
        };
        d.f->Borrar_Click();
        borrarUna = t.nsecsElapsed() / 1e6;
        guion.alPreguntar = nullptr;
        if (guion.Mensajes().value(1) != QLatin1String("Registro borrado...") ||
            d.f->Lab_TotalRegistros->text() != QString::number(filas - 1)) {
            std::printf("the one-row delete said: %s\n", qPrintable(guion.Mensajes().join(QLatin1String(" / "))));
            return 1;
        }
        d.f->reject();
        d.f.reset();
        MiModulo::Datos().Cerrar();
    }
    QFile::remove(dir.filePath(QStringLiteral("copia.mdb")));

    const double rAbrir = abrir / consulta, rBorrar = borrar / borrarSolo;
    std::printf("opening the registers dialog: %.0f ms (count shown: %s)\n", abrir, qPrintable(cuenta));
    std::printf("  its list's statement alone:   %.0f ms (%lld rows)   ratio %.2fx\n", consulta, leidas, rAbrir);
    std::printf("  (the same read into a recordset by the data layer: %.0f ms)\n", capa);
    std::printf("\"Borrar todos\", from \"Sí\" to \"Se borraron todos los registros...\": %.0f ms\n", borrar);
    std::printf("  the DELETE alone:             %.0f ms (%lld rows)   ratio %.2fx\n", borrarSolo, borradas, rBorrar);
    std::printf("(one row deleted with \"Borrar\", from \"Sí\" to the list read again: %.0f ms)\n", borrarUna);
    const bool dentro = rAbrir <= 2.0 && rBorrar <= 2.0;
    std::printf("target within 2x: %s\n", dentro ? "met" : "NOT met");
    return 0;
}
