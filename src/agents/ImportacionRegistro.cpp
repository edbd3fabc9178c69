/*
 * Turns a TAB-separated text file into rows of one of two withholding or collection registers.
 * LeerEstructura must first fill an Estructura from the table's field descriptions, and
 * DescribirColumna classifies each column. RevisarLinea then reads one line against those columns
 * into stored values and optional preview cells, and flags a refused record or an amount that
 * differs from base times rate. LectorLineas feeds size-bounded, decoded lines both to
 * CalcularEstadisticas and to Importador::Importar. Importar inserts every accepted line inside a
 * single transaction and asks the user about refused lines, then commits or undoes everything on
 * the final answer.
 */
#include "agents/ImportacionRegistro.h"

#include "agents/ReglasRetencion.h"
#include "platform/ArchivoSeguro.h"
#include "platform/AccesoDatos.h"
#include "platform/Cp1252.h"
#include "platform/Dialogos.h"
#include "platform/Dinero.h"
#include "platform/FilaGuardada.h"
#include "platform/FinPedido.h"
#include "platform/LecturaValores.h"
#include "platform/Regional.h"
#include "platform/Transaccion.h"
#include "platform/VB.h"
#include "shell/Esquema.h"
#include "shell/MiModulo.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <charconv>
#include <cmath>
#include <cstdio>

namespace Importacion {

namespace {
const QString CrLf = QStringLiteral("\r\n");

// The columns the import and the preview treat as the heart of a record.
bool EsClave(const QString& nombre)
{
    // Key columns are also the required ones. An invalid value in a key column shows "Requerido",
    // and reaching a key column with any message gathered so far refuses the record.
    static const QStringList claves = {
        QStringLiteral("AgRet_Contribuyente"),    QStringLiteral("AgRet_Fecha_Retencion"),
        QStringLiteral("AgRet_BaseImp"),          QStringLiteral("AgRet_Alicuota"),
        QStringLiteral("AgRet_Imp_Retenido"),     QStringLiteral("AgPer_Contribuyente"),
        QStringLiteral("AgPer_Fecha_Percepcion"), QStringLiteral("AgPer_BaseImp"),
        QStringLiteral("AgPer_Alicuota"),         QStringLiteral("AgPer_Imp_Percibido")};
    return claves.contains(nombre, Qt::CaseInsensitive);
}

Importe ClaseImporte(const QString& nombre)
{
    // The class is decided by the text after the first underscore. "AgRet_BaseImp" gives Base, and
    // "AgRet_Imp_Retenido" gives the suffix "Imp_Retenido", hence Monto.
    const QString s = Sufijo(nombre);
    if (s.compare(QLatin1String("BaseImp"), Qt::CaseInsensitive) == 0) return Importe::Base;
    if (s.compare(QLatin1String("Alicuota"), Qt::CaseInsensitive) == 0) return Importe::Alicuota;
    if (s.compare(QLatin1String("Imp_Retenido"), Qt::CaseInsensitive) == 0 ||
        s.compare(QLatin1String("Imp_Percibido"), Qt::CaseInsensitive) == 0)
        return Importe::Monto;
    return Importe::Ninguno;
}

bool EsMarca(const QString& nombre)
{
    static const QString marcas =
        QStringLiteral("|FechaDDJJ|AgRet_Periodo_DDJJOutDate|AgRet_DDJJNumForm|AgRet_DDJJFechaPres|");
    // The suffix is looked up inside the bar-separated list, ignoring case. A name with no "_" has
    // an empty suffix and is never a mark. Marks take a field on reading but are neither stored
    // nor inserted.
    const QString s = Sufijo(nombre);
    return !s.isEmpty() && marcas.contains(s, Qt::CaseInsensitive);
}

// The fields of a line, taken off its front one by one: the text before the
// next TAB, or the whole rest when none is left, or "" when nothing is left.
class Campos {
public:
    explicit Campos(const QString& linea) : linea_(linea) {}
    QStringView Siguiente()
    {
        // Past the end, every call returns an empty view, so a short line leaves its later columns
        // empty. Trace for "a\tb": the first call finds the tab at 1, returns "a" and sets pos_ to
        // 2. The second finds no tab, returns "b" and sets pos_ to 4. The third sees 4 > 3 and
        // returns empty.
        if (pos_ > linea_.size()) return QStringView();
        const int tab = int(linea_.indexOf(QLatin1Char('\t'), pos_));
        const int fin = tab < 0 ? int(linea_.size()) : tab;
        const QStringView campo = QStringView(linea_).mid(pos_, fin - pos_);
        pos_ = fin + 1;
        return campo;
    }

private:
    // Only a reference is held, so the line must outlive this object, as limpia does in
    // RevisarLinea.
    const QString& linea_;
    int pos_ = 0;
};

// The window's boxes: base and amount take twelve whole digits, the rate six.
// Each may be negative, as the window stores it (a negative base or rate gives
// a negative amount) and the declaration file writes it. Further decimals are
// read and then cut by the caller, as the register stores them.
LecturaValores::ReglaImporte ReglaDe(Importe clase)
{
    LecturaValores::ReglaImporte r;
    r.negativo = true;
    r.enteros = clase == Importe::Alicuota ? ReglasRetencion::kEnterosAlicuota : ReglasRetencion::kEnterosImporte;
    r.decimales = -1;
    return r;
}

} // namespace

// Counts the non-mark columns. This is exactly how many values RevisarLinea produces per line,
// before the importer prepends the CP01_ID.
int Estructura::DatosCount() const
{
    int n = 0;
    for (const Columna& c : columnas) n += c.marca ? 0 : 1;
    return n;
}

// Everything after the first underscore, for example "AgPer_Fecha_Percepcion" gives
// "Fecha_Percepcion". A name without one gives an empty string.
QString Sufijo(const QString& nombre)
{
    const int i = nombre.indexOf(QLatin1Char('_'));
    return i < 0 ? QString() : nombre.mid(i + 1);
}

Columna DescribirColumna(const QString& nombre, int tipoAdo, int tamano)
{
    Columna c;
    c.nombre = nombre;
    c.tamano = tamano;
    // Any other ADO type becomes Otro, which RevisarLinea stores as null.
    c.tipo = tipoAdo == Recordset::adVarWChar ? Tipo::Texto
        : tipoAdo == Recordset::adDate        ? Tipo::Fecha
        : tipoAdo == Recordset::adDouble      ? Tipo::Numero
                                              : Tipo::Otro;
    c.marca = EsMarca(nombre);
    if (!c.marca) {
        c.cuit = nombre.contains(QLatin1String("CUIT"), Qt::CaseInsensitive);
        // A name containing "CUIT" is checked as a CUIT only, even if it also contains "IBrutos".
        c.ingBrutos = !c.cuit && nombre.contains(QLatin1String("IBrutos"), Qt::CaseInsensitive);
        c.clave = EsClave(nombre);
        c.requerido = c.clave;
        c.importe = ClaseImporte(nombre);
    }
    return c;
}

bool RegistroImportable(const QString& tabla, const QString& clave)
{
    auto igual = [](const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; };
    return (igual(tabla, "Form_AgentRetencion") && igual(clave, "AgRet_ID")) ||
        (igual(tabla, "Form_AgentPercepcion") && igual(clave, "AgPer_ID"));
}

bool LeerEstructura(AccesoDatos& datos, const QString& tabla, const QString& clave, Estructura& e)
{
    // Reset first, so every refusal leaves an empty Estructura with no table set.
    e = Estructura{};
    // Only the two registers: any other table of the program would take rows
    // made from a file the user chose.
    if (!RegistroImportable(tabla, clave) || !Esquema::TablaPermitida(tabla)) return false;
    Recordset rs;
    // Only the recordset's field descriptions are used, never its rows. The table and key go into
    // the SQL text, which is why they were matched against the two registers above.
    const QString sql = QStringLiteral("Select * From %1 Where %2 = 0 ").arg(tabla, clave);
    if (datos.AbrirConsulta(sql, rs) != 1 || rs.State() != Recordset::adStateOpen) return false;
    e.tabla = tabla;
    e.clave = clave;
    // The table's first two fields are skipped and are never filled from the file. The function
    // returns false when no field follows them.
    for (int i = 2; i < rs.CantidadCampos(); ++i)
        e.columnas.push_back(DescribirColumna(rs.NombreCampo(i), rs.TipoCampo(i), rs.TamanoCampo(i)));
    rs.Close();
    return !e.columnas.empty();
}

QString LimpiarLinea(const QString& linea)
{
    // Double quotes are dropped and apostrophes become an acute accent (U+00B4). A line with
    // neither comes back unchanged.
    if (!linea.contains(QLatin1Char('"')) && !linea.contains(QLatin1Char('\''))) return linea;
    QString t = linea;
    t.remove(QLatin1Char('"'));
    t.replace(QLatin1Char('\''), QChar(0x00B4));
    return t;
}

// Only spaces count as blank, so an empty line is blank while a line of TABs is read as a record.
bool LineaEnBlanco(const QString& linea)
{
    for (QChar c : linea)
        if (c != QLatin1Char(' ')) return false;
    return true;
}

// An empty CUIT is accepted. An empty gross-income number passes only if IngBrutosCorrecto accepts
// it.
bool CuitValido(const QString& campo) { return campo.isEmpty() || MiModulo::CUITCorrecto(campo); }
bool IngBrutosValido(const QString& campo) { return MiModulo::IngBrutosCorrecto(campo); }

QString FormatoImporte(double v) { return VB::Format(v, kFormatoImporte); }

QString FormatoCentesimos(qint64 centesimos)
{
    // A negative amount goes through a division in double. For a non-negative one the whole part
    // is formatted and its last two characters are replaced by the cents padded to two digits. For
    // example, 12345 formats 123 and puts "45" in place of those characters, while 5 puts "05".
    if (centesimos < 0) return FormatoImporte(double(centesimos) / 100);
    // The whole part is an integer a double holds exactly; its cents follow.
    const QString entero = FormatoImporte(double(centesimos / 100));
    return entero.left(entero.size() - 2) + QStringLiteral("%1").arg(centesimos % 100, 2, 10, QLatin1Char('0'));
}
QString FormatoAlicuota(double v) { return VB::Format(v, kFormatoAlicuota); }

Revision RevisarLinea(const Estructura& e, const QString& linea, bool conCeldas)
{
    Revision r;
    // The extra slot is for the CP01_ID that Importar prepends.
    r.valores.reserve(qsizetype(e.columnas.size()) + 1);
    if (conCeldas) r.celdas.reserve(qsizetype(e.columnas.size()));
    const Regional::Perfil& perfil = Regional::Actual();
    const QString limpia = LimpiarLinea(linea);
    Campos campos(limpia);
    // A control character (a NUL, a stray line break, a byte Windows-1252
    // leaves undefined) would be stored unseen: the record is refused.
    if (const int lugar = LecturaValores::PrimerControl(limpia); lugar > 0) {
        r.mensaje += QStringLiteral("Carácter de control en la posición %1 - ").arg(lugar);
        r.rechazado = true;
    }
    double base = 0, tasa = 0, monto = 0;
    // Index of the amount's preview cell, taken as r.celdas.size() before that cell is appended.
    // It is only used when conCeldas is true.
    int celdaMonto = -1;
    for (const Columna& c : e.columnas) {
        const QStringView vista = campos.Siguiente();
        QString celda;
        if (c.marca) {
            if (conCeldas) r.celdas << QString();
            continue;
        }
        if (c.cuit || c.ingBrutos) {
            const QString campo = vista.toString();
            const bool valido = c.cuit ? CuitValido(campo) : IngBrutosValido(campo);
            if (valido) {
                r.valores << campo;
                celda = campo;
            } else {
                // An invalid CUIT or gross-income number is stored as null and shown as "Error". A
                // required column turns that cell into "Requerido" below.
                r.valores << QVariant();
                celda = QStringLiteral("Error");
                r.mensaje += c.cuit ? QStringLiteral("CUIT no Válido - ") : QStringLiteral("N°IB no Válido - ");
            }
        } else if (c.tipo == Tipo::Fecha) {
            const LecturaValores::Fecha f = LecturaValores::LeerFecha(vista, QDate(), perfil);
            if (f.ok) {
                r.valores << f.dia;
                if (conCeldas) celda = VB::CStr(f.dia);
            } else {
                r.valores << QVariant();
                celda = QStringLiteral("Error");
                r.mensaje += Sufijo(c.nombre) + QStringLiteral(" Fecha no Válida - ");
            }
        } else if (c.tipo == Tipo::Numero) {
            // Stored cut, not rounded: a rate keeps the four decimals the window shows.
            const int decimales = c.importe == Importe::Alicuota ? 4 : 2;
            // The stored value is cut to 4 decimals for the rate and 2 for the others. Base, rate
            // and amount are kept uncut for the amount check.
            const LecturaValores::Importe n = LecturaValores::LeerImporte(vista, ReglaDe(c.importe), perfil);
            const bool ok = n.ok;
            const double v = n.valor;
            if (ok) {
                r.valores << n.Cortado(decimales);
                // The preview shows every number to the hundredth, the rate too;
                // what is stored keeps its own decimals (above).
                if (conCeldas) celda = FormatoImporte(v);
                if (c.importe == Importe::Base) base = v;
                if (c.importe == Importe::Alicuota) tasa = v;
                if (c.importe == Importe::Monto) {
                    monto = v;
                    celdaMonto = int(r.celdas.size());
                }
            } else {
                r.valores << QVariant();
                celda = QStringLiteral("Error");
                r.mensaje += Sufijo(c.nombre) + QStringLiteral(" Número no Válido - ");
            }
        } else if (c.tipo == Tipo::Texto) {
            // Text is cut to the column's size when one is given: size 5 turns "abcdefg" into
            // "abcde". A size of 0 or less keeps the text whole.
            celda = (c.tamano > 0 ? vista.left(std::min<qsizetype>(c.tamano, vista.size())) : vista).toString();
            r.valores << celda;
        } else {
            r.valores << QVariant();
        }
        // Only the preview cell changes; the stored value is already null.
        if (c.requerido && celda.compare(QLatin1String("Error"), Qt::CaseInsensitive) == 0)
            celda = QStringLiteral("Requerido");
        if (conCeldas) r.celdas << celda;
        // Refusal is decided at each key column using every message gathered so far. An error in
        // an earlier non-key column therefore refuses the record, but errors only after the last
        // key column do not.
        if (c.clave && !r.mensaje.isEmpty()) r.rechazado = true;
    }
    // A product past what the program holds exactly is no match for any amount.
    const std::optional<qint64> calculado = Dinero::Centesimos(base * tasa / 100);
    r.difiere = !calculado || Dinero::Centesimos(monto) != calculado;
    if (conCeldas && r.difiere && celdaMonto >= 0) r.celdas[celdaMonto] = QStringLiteral("Error Cálculo");
    return r;
}

// Columns follow RevisarLinea's value order with marks skipped, and CP01_ID comes first to match
// the prepended id. For two data columns A and B this gives "INSERT INTO T (CP01_ID, A, B) VALUES
// (?, ?, ?)".
QString SentenciaInsercion(const Estructura& e)
{
    QString columnas = QStringLiteral("CP01_ID");
    QString marcas = QStringLiteral("?");
    for (const Columna& c : e.columnas) {
        if (c.marca) continue;
        columnas += QStringLiteral(", ") + c.nombre;
        marcas += QStringLiteral(", ?");
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(e.tabla, columnas, marcas);
}

QString MensajeRechazo(qint64 linea, const Revision& r)
{
    QString t = QStringLiteral("Registro=%1 no válido...").arg(linea) + CrLf + CrLf + r.mensaje + QStringLiteral("...");
    if (r.difiere) t += CrLf + QStringLiteral("Cálculo de Importe difiere de (Alicuota * BaseImp) / 100 ");
    return t;
}

// ---- Reading ------------------------------------------------------------------

LectorLineas::LectorLineas(QIODevice& dispositivo) : dev_(dispositivo) {}

bool LectorLineas::Siguiente(QString& linea)
{
    // A long file is read (counted, imported) in one step: a signal's end is
    // heard between two lines.
    FinPedido::Atender();
    linea.clear();
    // Once an error is set, every later call returns false.
    if (Fallo() || dev_.atEnd()) return false;
    // Room for the longest line, its line end and one byte more, which tells
    // a line that is too long without ever holding it whole.
    if (buf_.size() != int(kLineaMaxima + 3)) buf_.resize(int(kLineaMaxima + 3));
    // readLine stores at most the buffer size minus one bytes, that is, kLineaMaxima + 2.
    const qint64 n = dev_.readLine(buf_.data(), buf_.size());
    // Counted before the checks, so an error message names the failing line.
    ++lineas_;
    if (n < 0) {
        error_ = QStringLiteral("Error al leer el archivo en la línea %1...").arg(lineas_);
        return false;
    }
    QByteArray buf(buf_.constData(), int(n));
    const bool conFin = buf.endsWith('\n');
    if (conFin) buf.chop(1);
    if (buf.endsWith('\r')) buf.chop(1);
    // A line of kLineaMaxima characters plus CRLF fits exactly and passes. One character more
    // leaves the buffer full with no '\n' and is refused. With only '\n', the line is still longer
    // than kLineaMaxima after the chop and is refused as well.
    if (buf.size() > kLineaMaxima || (!conFin && n >= kLineaMaxima + 2)) {
        error_ = QStringLiteral("La línea %1 del archivo supera los %2 caracteres: lectura interrumpida...")
                     .arg(lineas_)
                     .arg(kLineaMaxima);
        return false;
    }
    linea = Cp1252::DecodificarLinea(buf, primera_);
    primera_ = false;
    return true;
}

Estadisticas CalcularEstadisticas(const QString& archivo)
{
    Estadisticas e;
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) {
        e.error = Dlg::ConMotivo(QStringLiteral("No se pudo abrir el archivo ") + archivo + QStringLiteral("..."),
                                 ArchivoSeguro::MotivoSistema(f.errorString()));
        return e;
    }
    e.tamano = f.size();
    LectorLineas lector(f);
    QString linea;
    // Quotes are dropped and blank lines are neither counted nor measured. Characters are counted
    // after decoding, whereas tamano is in bytes.
    while (lector.Siguiente(linea)) {
        linea.remove(QLatin1Char('"'));
        if (LineaEnBlanco(linea)) continue;
        ++e.registros;
        e.caracteres += linea.size();
    }
    if (lector.Fallo()) {
        e.error = lector.Error();
        return e;
    }
    if (e.registros > 0) {
        // Halves go to the even neighbour.
        const qint64 q = e.caracteres / e.registros, resto2 = 2 * (e.caracteres % e.registros);
        // Example: 25 characters over 10 records gives q 2 with an exact half, and 2 is even, so
        // the result stays 2. 35 over 10 gives q 3 with a half, so it becomes 4.
        e.promedio = q + ((resto2 > e.registros || (resto2 == e.registros && q % 2 == 1)) ? 1 : 0);
    }
    e.ok = true;
    return e;
}

QString MensajeEstadisticas(const Estadisticas& e)
{
    // Empty when the file failed or held no records.
    if (!e.ok || e.registros == 0) return QString();
    return QStringLiteral("Total de registros = %1").arg(e.registros) + CrLf +
        QStringLiteral("Long. Promedio Reg. = %1 caracteres").arg(e.promedio) + CrLf +
        QStringLiteral("Long. Archivo = %1 bytes ").arg(e.tamano);
}

// Padded to at least two digits, so 5 gives "05 seg.".
QString TextoTiempo(qint64 segundos) { return QStringLiteral("%1 seg.").arg(segundos, 2, 10, QLatin1Char('0')); }

// ---- The import -----------------------------------------------------------------

Importador::Importador(AccesoDatos& datos, const Estructura& e, qlonglong cp01Id)
    : datos_(datos), e_(e), cp01Id_(cp01Id)
{}

int Importador::preguntar(const QString& texto, int estilo, const QString& titulo)
{
    // When the Preguntar hook is set, every notice and question goes to it, and its return value
    // stands for the dialog's answer.
    if (Preguntar) return Preguntar(texto, estilo, titulo);
    return Dlg::MsgBox(texto, estilo, titulo);
}

bool Importador::cancelado() { return cancelLocal_ || (Cancelado && Cancelado()); }

Resultado Importador::Importar(const QString& archivo)
{
    // A missing registration row is refused before the file is opened.
    if (cp01Id_ <= 0) return sinRegistro();
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) {
        // Nothing is begun.
        preguntar(Dlg::ConMotivo(QStringLiteral("No se pudo abrir el archivo ") + archivo + QStringLiteral("..."),
                                 ArchivoSeguro::MotivoSistema(f.errorString())),
                  Dlg::vbOKOnly);
        Resultado r;
        r.falloLectura = true;
        return r;
    }
    return Importar(f, f.size());
}

Resultado Importador::sinRegistro()
{
    // A row that hangs on no registration row would be found by no search:
    // refused as the register's save refuses it.
    preguntar(QStringLiteral("Error al guardar los datos..."), Dlg::vbOKOnly);
    return Resultado{};
}

Resultado Importador::Importar(QIODevice& dev, qint64 tamano)
{
    Resultado res;
    cancelLocal_ = false;
    // This overload checks the registration row and the register again, so a direct call with a
    // device is held to the same rules.
    if (cp01Id_ <= 0) return sinRegistro();
    if (!RegistroImportable(e_.tabla, e_.clave)) {
        preguntar(QStringLiteral("Error al acceder a la base de datos..."), Dlg::vbOKOnly);
        return res;
    }
    // Each return below that does not confirm leaves the transaction unconfirmed; those marked
    // "rolled back" rely on this.
    Transaccion t(datos_);
    if (!t.Iniciada()) {
        preguntar(Dlg::ConMotivo(QStringLiteral("Error al iniciar la transacción, operación cancelada..."), t.Error()),
                  Dlg::vbInformation);
        return res;
    }
    // Rows under a registration row another program deleted would hang on
    // nothing, found by no search: nothing goes in, and the row is named as gone.
    if (!PadreGuardado(datos_, QStringLiteral("Form_Cp01"), QStringLiteral("CP01_ID"), cp01Id_)) {
        // A parent another program deleted is reported with the database's own message. Any other
        // failure gets the generic access text.
        res.padreBorrado = datos_.RegistroBorrado();
        preguntar(res.padreBorrado
                      ? datos_.UltimoError()
                      : Dlg::ConMotivo(QStringLiteral("Error al acceder a la base de datos..."), datos_.UltimoError()),
                  Dlg::vbExclamation);
        return res; // rolled back
    }
    res.iniciada = true;
    // Kept at least 1 so an empty device still gives progress a nonzero range.
    const qint64 maximo = tamano > 0 ? tamano : 1;
    if (Progreso) Progreso(0, maximo);
    {
        // The statement belongs to this block and is finished before the transaction is undone or
        // confirmed below.
        SentenciaPreparada insercion(datos_, SentenciaInsercion(e_));
        if (!insercion.Preparada()) {
            preguntar(Dlg::ConMotivo(QStringLiteral("Error al acceder a la base de datos..."), insercion.Error()),
                      Dlg::vbOKOnly);
            return res; // rolled back
        }
        LectorLineas lector(dev);
        QElapsedTimer reloj, ceder;
        reloj.start();
        ceder.start();
        qint64 ultimaEstimacion = 0, caracteres = 0;
        QString linea;
        bool detener = false;
        while (!detener && !cancelado()) {
            if (!lector.Siguiente(linea)) {
                if (lector.Fallo()) {
                    res.falloLectura = true;
                    res.lineas = lector.Lineas();
                    preguntar(lector.Error(), Dlg::vbExclamation);
                }
                break;
            }
            res.lineas = lector.Lineas();
            // Decoded characters of every line are counted, blanks included, against a maximum
            // measured in bytes. That is why progress is capped at maximo below.
            caracteres += linea.size();
            if (LineaEnBlanco(linea)) continue;

            Revision r = RevisarLinea(e_, linea, false);
            if (!r.difiere && !r.rechazado) {
                // CP01_ID goes first, matching the column order of SentenciaInsercion.
                r.valores.prepend(cp01Id_);
                if (insercion.Ejecutar(r.valores)) {
                    ++res.insertados;
                } else if (insercion.FalloDeBase() || t.Terminada()) {
                    // Not this record's fault: the disk, the file or a lock. The
                    // database may already have undone the run, and every later
                    // row would be stored on its own: the import ends here.
                    res.errorBase = insercion.Error();
                    detener = true;
                } else if (preguntar(Dlg::ConMotivo(QStringLiteral("Registro=%1 Desea continuar...").arg(res.lineas),
                                                    insercion.Error()),
                                     Dlg::vbYesNo | Dlg::vbInformation) == Dlg::vbYes) {
                    // Yes counts the record as refused and reads on. No stops the loop, leaving
                    // the rows inserted so far pending the final question.
                    ++res.rechazados;
                } else {
                    detener = true;
                }
            } else {
                ++res.rechazados;
                // Cancel sets the local flag, which ends the loop after this line, and reports the
                // cancellation through MarcarCancelado.
                if (preguntar(MensajeRechazo(res.lineas, r), Dlg::vbOKCancel | Dlg::vbInformation) == Dlg::vbCancel) {
                    cancelLocal_ = true;
                    if (MarcarCancelado) MarcarCancelado();
                }
            }

            if (Progreso) Progreso(caracteres < maximo ? caracteres : maximo, maximo);
            const qint64 ms = reloj.elapsed();
            // The estimate is refreshed at most every two seconds.
            if (ms - ultimaEstimacion >= 2000 && caracteres > 0) {
                ultimaEstimacion = ms;
                // Remaining time is elapsed × (total / done − 1). For example, 4 s after 1000 of
                // 5000 characters gives 4 × 4 = 16 s. A negative result, when characters exceed
                // maximo, is shown as 0.
                const double resta = double(ms) / 1000.0 * (double(maximo) / double(caracteres) - 1.0);
                if (TiempoRestante) TiempoRestante(TextoTiempo(qint64(resta < 0 ? 0 : resta)));
            }
            // Ceder is called at most every 50 ms.
            if (ceder.elapsed() >= 50) {
                if (Ceder) Ceder();
                ceder.restart();
            }
        }
        res.cancelado = cancelado();
    }

    // A database fault undoes every inserted row, and the confirmation question is never asked.
    if (!res.errorBase.isEmpty()) {
        t.Deshacer();
        res.insertados = 0;
        preguntar(QStringLiteral("Error al acceder a la base de datos...") + CrLf + res.errorBase + CrLf +
                      QStringLiteral("Ningún registro fue incorporado a la base..."),
                  Dlg::vbCritical);
        return res;
    }

    // Only one summary is shown, in this priority: read failure, refusals, cancellation, success.
    // The confirmation question follows in every case, offering the rows inserted so far.
    if (res.falloLectura) {
        preguntar(QStringLiteral("%1 registros leídos...").arg(res.insertados) + CrLf +
                      QStringLiteral("Lectura interrumpida en la línea %1: el resto del archivo no fue leído...")
                          .arg(res.lineas),
                  Dlg::vbOKOnly);
    } else if (res.rechazados > 0) {
        preguntar(QStringLiteral("Se rechazaron %1 registros de %2...").arg(res.rechazados).arg(res.lineas),
                  Dlg::vbOKOnly);
    } else if (res.cancelado) {
        preguntar(QStringLiteral("%1 registros leídos...").arg(res.insertados) + CrLf +
                      QStringLiteral("Lectura cancelada..."),
                  Dlg::vbOKOnly);
    } else {
        preguntar(QStringLiteral("%1 registros leídos...").arg(res.insertados) + CrLf +
                      QStringLiteral("Lectura de datos finalizada satisfactoriamente..."),
                  Dlg::vbOKOnly);
    }

    const int respuesta = preguntar(
        QStringLiteral("Desea Incorporar Definitivamente los %1 Registros Leídos a la Base...?").arg(res.insertados),
        Dlg::vbYesNo | Dlg::vbQuestion | Dlg::vbDefaultButton2, QStringLiteral("Confirmar Transferencia..."));
    // Yes with nothing inserted undoes the transaction. confirmado is true but guardado stays
    // false.
    if (respuesta == Dlg::vbYes && res.insertados == 0) {
        // Nothing to incorporate: nothing is reported as incorporated.
        res.confirmado = true;
        t.Deshacer();
        preguntar(QStringLiteral("Ningún registro fue incorporado a la base..."), Dlg::vbInformation);
    } else if (respuesta == Dlg::vbYes) {
        res.confirmado = true;
        // If the commit fails, errorBase is set and guardado stays false.
        if (t.Confirmar()) {
            res.guardado = true;
            preguntar(QStringLiteral("Datos Incorporados Satisfactoriamente en la Base..."), Dlg::vbInformation);
        } else {
            res.errorBase = t.Error();
            preguntar(QStringLiteral("Error al confirmar la transferencia: ningún registro fue incorporado a la "
                                     "base...") +
                          CrLf + t.Error(),
                      Dlg::vbCritical);
        }
    } else if (t.Deshacer()) {
        preguntar(QStringLiteral("Transferencia de datos cancelada..."), Dlg::vbInformation);
    } else {
        preguntar(QStringLiteral("Error al cancelar la transferencia de datos...") + CrLf + t.Error(), Dlg::vbCritical);
    }
    return res;
}

} // namespace Importacion
