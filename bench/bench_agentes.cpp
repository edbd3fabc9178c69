// The agents' registers at a large agent's scale: 100,000 withholding rows of
// one taxpayer, all in one period and all taken by one sworn declaration.
// Each figure is timed against its floor on the same indexed file and both
// sides and the ratio are printed:
//   viewer list   the control viewer's list query through the data layer,
//                 against the same query stepped with the SQLCipher C API;
//   IB16 rows     the declaration file's row query, likewise;
//   IB16 file     the whole IB16 writer (rows, records, scrambling, file),
//                 against the raw query plus a plain write of the same bytes;
//   search        the counterpart search listing every row in its window,
//                 against the raw query shown in a plain table view.
// Each figure is the median of the runs (argument 1, default 5).
#include "agents/Control_ARPDatos.h"
#include "agents/DeclaracionArchivos.h"
#include "agents/Frm_AgenBuscar.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/GrillaEnlazada.h"
#include "platform/VB.h"
#include "shell/Esquema.h"
#include "shell/MiModulo.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

const int kFilas = 100000;
const QString kNumero = QStringLiteral("0001234");

QString Clave()
{
    const QString c = AccesoDatos::ConexionPara(QStringLiteral("x"));
    const QString marca = QStringLiteral("Password=");
    const int i = c.indexOf(marca) + marca.size();
    return c.mid(i, c.indexOf(QLatin1Char(';'), i) - i);
}

double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Medir(int vueltas, const std::function<void()>& f)
{
    std::vector<double> t;
    for (int i = 0; i < vueltas; ++i) {
        QElapsedTimer r;
        r.start();
        f();
        t.push_back(r.nsecsElapsed() / 1e6);
    }
    return Mediana(t);
}

void Linea(const char* que, double programa, double piso, double tope)
{
    const double ratio = programa / piso;
    std::printf("%-12s program %8.1f ms   floor %8.1f ms   ratio %.2f (target <= %.2f) %s\n", que, programa, piso,
                ratio, tope, ratio <= tope ? "ok" : "OVER");
}

// The raw side: the statement stepped with the C API, every column read as
// the type it is stored with.
struct Crudo {
    sqlite3* db = nullptr;
    explicit Crudo(const QString& archivo)
    {
        sqlite3_open_v2(archivo.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        const QByteArray k = Clave().toUtf8();
        sqlite3_key(db, k.constData(), k.size());
    }
    ~Crudo() { sqlite3_close(db); }
    // Calls `fila` once per row; returns the row count.
    int Recorrer(const char* sql, const std::function<void(sqlite3_stmt*)>& fila = {})
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
            return -1;
        }
        int n = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++n;
            if (fila) {
                fila(st);
                continue;
            }
            for (int c = 0, m = sqlite3_column_count(st); c < m; ++c) {
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER: (void)sqlite3_column_int64(st, c); break;
                case SQLITE_FLOAT: (void)sqlite3_column_double(st, c); break;
                default: (void)sqlite3_column_text(st, c); break;
                }
            }
        }
        sqlite3_finalize(st);
        return n;
    }
};

bool Sembrar(const QString& archivo, qlonglong& cmdId)
{
    Crudo c(archivo);
    char* e = nullptr;
    const bool ok = sqlite3_exec(c.db,
                                 "BEGIN;"
                                 "INSERT INTO CMD (CMD_Contribuyente, CMD_NumAgenteRetencion) "
                                 "  VALUES ('AGENTE GRANDE', '1234/5');"
                                 "INSERT INTO Form_Cp01 (CMD_ID, CP01_Contribuyente) VALUES (1, 'AGENTE GRANDE');"
                                 "INSERT INTO CMD (CMD_Contribuyente) VALUES ('OTRO');"
                                 "INSERT INTO Form_Cp01 (CMD_ID, CP01_Contribuyente) VALUES (2, 'OTRO');",
                                 nullptr, nullptr, &e) == SQLITE_OK;
    if (!ok) {
        std::fprintf(stderr, "%s\n", e);
        return false;
    }
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(c.db,
                       "INSERT INTO Form_AgentRetencion (CP01_ID, AgRet_Contribuyente, AgRet_CUIT, AgRet_IBrutos, "
                       " AgRet_NumRecibo, AgRet_Fecha_Retencion, AgRet_BaseImp, AgRet_Alicuota, AgRet_Imp_Retenido, "
                       " AgRet_FechaDDJJ, AgRet_DDJJNumForm, AgRet_DDJJFechaPres) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       -1, &st, nullptr);
    // Half the rows belong to another taxpayer in other months, so that every
    // query has to pick its rows out of a larger table.
    for (int i = 0; i < 2 * kFilas; ++i) {
        const bool propia = i % 2 == 0;
        const QByteArray nombre = QStringLiteral("PEÑA JOSÉ MARÍA %1").arg(i % 40000).toUtf8();
        const QByteArray cuit = QStringLiteral("20-%1/2").arg(10000000 + i % 40000).toUtf8();
        const QByteArray brutos = QStringLiteral("902-%1/07").arg(100000 + i % 40000).toUtf8();
        const QByteArray recibo = QString::number(i % 9999999).toUtf8();
        sqlite3_reset(st);
        sqlite3_bind_int64(st, 1, propia ? 1 : 2);
        sqlite3_bind_text(st, 2, nombre.constData(), nombre.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, cuit.constData(), cuit.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 4, brutos.constData(), brutos.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 5, recibo.constData(), recibo.size(), SQLITE_TRANSIENT);
        sqlite3_bind_double(st, 6, (propia ? 45444 : 45000) + i % 28); // June 2024 for the agent
        const double base = 1000 + (i % 100000) / 100.0;
        sqlite3_bind_double(st, 7, base);
        sqlite3_bind_double(st, 8, 1.5);
        sqlite3_bind_double(st, 9, std::round(base * 1.5) / 100.0);
        if (propia) {
            sqlite3_bind_double(st, 10, 45480);
            sqlite3_bind_text(st, 11, "0001234", 7, SQLITE_STATIC);
            sqlite3_bind_double(st, 12, 45480);
        } else {
            sqlite3_bind_null(st, 10);
            sqlite3_bind_null(st, 11);
            sqlite3_bind_null(st, 12);
        }
        if (sqlite3_step(st) != SQLITE_DONE) {
            std::fprintf(stderr, "%s\n", sqlite3_errmsg(c.db));
            return false;
        }
    }
    sqlite3_finalize(st);
    cmdId = 1;
    return sqlite3_exec(c.db, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The plain table view of the search's floor: the rows as read, nothing else.
class ModeloPlano : public QAbstractTableModel {
public:
    std::vector<std::array<QString, 3>> filas;
    int rowCount(const QModelIndex& = {}) const override { return int(filas.size()); }
    int columnCount(const QModelIndex& = {}) const override { return 3; }
    QVariant data(const QModelIndex& i, int rol) const override
    {
        if (rol != Qt::DisplayRole) return {};
        return filas[size_t(i.row())][size_t(i.column())];
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Dlg::Guion guion; // the diskette question and any failure are answered and shown at the end
    const int vueltas = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("Ruduvuz.mdb"));
    QString error;
    if (!Esquema::CrearBase(archivo, Clave(), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    qlonglong cmdId = 0;
    if (!Sembrar(archivo, cmdId)) return 1;
    Entorno::FijarCarpetaPrograma(dir.path());
    QDir(dir.path()).mkpath(QStringLiteral("Archivos"));
    AccesoDatos& datos = MiModulo::Datos();
    datos.Conexion = AccesoDatos::ConexionPara(archivo);
    datos.Abrir(QString(), 20);
    if (datos.Estado() == QLatin1String("Error")) {
        std::fprintf(stderr, "%s\n", qPrintable(datos.UltimoError()));
        return 1;
    }
    Crudo crudo(archivo);
    std::printf("%d withholding rows of the agent (of %d in the table), median of %d runs\n", kFilas, 2 * kFilas,
                vueltas);

    // Viewer list.
    const QString filtro = ControlARP::FiltroPeriodo(ControlARP::Operacion::Retencion, QDate(2024, 6, 1),
                                                     QDate(2024, 6, 30));
    const QString lista = ControlARP::SentenciaLista(ControlARP::Operacion::Retencion, cmdId, filtro);
    int n = 0;
    const double lProg = Medir(vueltas, [&] {
        Recordset rs;
        datos.AbrirConsulta(lista, rs);
        n = rs.RecordCount();
    });
    const QByteArray listaCruda =
        "SELECT A.AgRet_Contribuyente, A.AgRet_Fecha_Retencion * 1, A.AgRet_BaseImp, A.AgRet_Alicuota, "
        " A.AgRet_Imp_Retenido, A.AgRet_FechaDDJJ, A.AgRet_Periodo_DDJJOutDate, A.AgRet_DDJJNumForm, "
        " A.AgRet_DDJJFechaPres FROM (CMD INNER JOIN Form_Cp01 ON CMD.CMD_ID = Form_Cp01.Cmd_ID) "
        " INNER JOIN Form_AgentRetencion A ON Form_Cp01.CP01_ID = A.CP01_ID WHERE CMD.CMD_ID = 1 "
        " AND A.AgRet_Fecha_Retencion >= 45444 AND A.AgRet_Fecha_Retencion <= 45473 ORDER BY A.AgRet_Fecha_Retencion";
    int nc = 0;
    const double lCrudo = Medir(vueltas, [&] { nc = crudo.Recorrer(listaCruda.constData()); });
    if (n != kFilas || nc != kFilas) std::printf("(viewer rows: program %d, raw %d)\n", n, nc);
    Linea("viewer list", lProg, lCrudo, 1.25);

    // IB16 rows.
    DeclaracionArchivos::EntradaDeclaracion e;
    e.numeroFormulario = kNumero;
    e.cmdId = cmdId;
    e.numAgente = QStringLiteral("1234/5");
    // Each run reads into a vector of its own, released after the timing as the
    // raw side releases nothing.
    std::vector<std::vector<DeclaracionArchivos::FilaDeclaracion>> leidas;
    const double fProg = Medir(vueltas, [&] {
        leidas.emplace_back();
        DeclaracionArchivos::FilasIB16(e, leidas.back());
    });
    std::vector<DeclaracionArchivos::FilaDeclaracion> filas = std::move(leidas.back());
    leidas.clear();
    const QByteArray filasCrudas =
        "SELECT A.AgRet_IBrutos, A.AgRet_CUIT, A.AgRet_NumRecibo, A.AgRet_Fecha_Retencion, A.AgRet_Imp_Retenido, "
        " A.AgRet_Alicuota, A.AgRet_BaseImp, A.AgRet_Contribuyente FROM (CMD INNER JOIN Form_Cp01 "
        " ON CMD.CMD_ID = Form_Cp01.Cmd_ID) INNER JOIN Form_AgentRetencion A ON Form_Cp01.CP01_ID = A.CP01_ID "
        " WHERE CMD.CMD_ID = 1 AND A.AgRet_DDJJNumForm = '0001234' ORDER BY A.AgRet_Fecha_Retencion, A.AgRet_ID";
    const double fCrudo = Medir(vueltas, [&] { nc = crudo.Recorrer(filasCrudas.constData()); });
    if (int(filas.size()) != kFilas || nc != kFilas)
        std::printf("(IB16 rows: program %d, raw %d)\n", int(filas.size()), nc);
    Linea("IB16 rows", fProg, fCrudo, 1.25);

    // IB16 file: the writer against the raw rows plus a plain write of its bytes.
    const QString nombre = DeclaracionArchivos::NombreIB16(kNumero);
    const QString ruta = MiModulo::CarpetaArchivos() + nombre;
    double total = 0;
    for (const auto& f : filas) total += f.importe.toDouble();
    e.importeTotal = VB::Format(QVariant(total), QStringLiteral("#,##0.00"));
    const double aProg = Medir(vueltas, [&] { DeclaracionArchivos::GeneraDisqueteIB16(e, nullptr); });
    QFile leido(ruta);
    leido.open(QIODevice::ReadOnly);
    const QByteArray bytes = leido.readAll();
    leido.close();
    const QString plano = dir.filePath(QStringLiteral("plano.txt"));
    const double aCrudo = Medir(vueltas, [&] {
        crudo.Recorrer(filasCrudas.constData());
        QFile f(plano);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        f.flush();
        ::fsync(f.handle());
        f.close();
    });
    const double aRecords = Medir(vueltas, [&] { DeclaracionArchivos::ContenidoIB16(e, filas); });
    std::printf("(IB16 file: %lld bytes; of the program's time, records %.1f ms)\n", qlonglong(bytes.size()),
                aRecords);
    Linea("IB16 file", aProg, aCrudo, 2.0);

    // Counterpart search listing every row.
    Frm_AgenBuscar buscar;
    buscar.BaseDatos = QStringLiteral("Retencion");
    buscar.resize(800, 600);
    const double bProg = Medir(vueltas, [&] {
        buscar.Command1_Click();
        buscar.TDBGrid1->viewport()->repaint();
    });
    const QByteArray busquedaCruda =
        "SELECT DISTINCT AgRet_Contribuyente, AgRet_CUIT, AgRet_IBrutos FROM Form_AgentRetencion "
        " WHERE AgRet_Contribuyente LIKE '%' OR AgRet_CUIT LIKE '%%' OR AgRet_IBrutos LIKE '%%' "
        " ORDER BY AgRet_Contribuyente";
    QTableView vista;
    vista.resize(800, 600);
    const double bCrudo = Medir(vueltas, [&] {
        auto* m = new ModeloPlano;
        crudo.Recorrer(busquedaCruda.constData(), [m](sqlite3_stmt* st) {
            std::array<QString, 3> f;
            for (int c = 0; c < 3; ++c)
                f[size_t(c)] = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                                 sqlite3_column_bytes(st, c));
            m->filas.push_back(std::move(f));
        });
        QAbstractItemModel* antes = vista.model();
        vista.setModel(m);
        delete antes;
        vista.viewport()->repaint();
    });
    Linea("search", bProg, bCrudo, 1.5);
    datos.Cerrar();
    for (const QString& m : guion.Mensajes())
        if (!m.startsWith(QStringLiteral("Copia"))) std::printf("message: %s\n", qPrintable(m.left(120)));
    return 0;
}
