#include "agents/ImportacionRegistro.h"

#include "platform/AccesoDatos.h"
#include "platform/Cp1252.h"
#include "platform/Dialogos.h"
#include "platform/Dinero.h"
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
        if (pos_ > linea_.size()) return QStringView();
        const int tab = int(linea_.indexOf(QLatin1Char('\t'), pos_));
        const int fin = tab < 0 ? int(linea_.size()) : tab;
        const QStringView campo = QStringView(linea_).mid(pos_, fin - pos_);
        pos_ = fin + 1;
        return campo;
    }

private:
    const QString& linea_;
    int pos_ = 0;
};

bool Digito(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

int Dig(QStringView t, int i) { return t.at(i).unicode() - '0'; }

// A date written exactly as the profile's short date "dd/MM/yyyy" writes it,
// read without the general rule (the common case of an import file); any
// other text, or a day that does not exist, goes to VB::CDate.
QDate LeerFecha(QStringView t, const Regional::Perfil& perfil)
{
    if (t.size() == 10 && perfil.fechaCorta == QLatin1String("dd/MM/yyyy") && perfil.separadorFecha.size() == 1) {
        const QChar sep = perfil.separadorFecha.at(0);
        bool forma = t.at(2) == sep && t.at(5) == sep;
        for (int i : {0, 1, 3, 4, 6, 7, 8, 9}) forma = forma && Digito(t.at(i));
        if (forma) {
            const QDate d(Dig(t, 6) * 1000 + Dig(t, 7) * 100 + Dig(t, 8) * 10 + Dig(t, 9), Dig(t, 3) * 10 + Dig(t, 4),
                          Dig(t, 0) * 10 + Dig(t, 1));
            if (d.isValid() && d.year() >= 100) return d;
        }
    }
    return VB::CDate(t.toString());
}

// A number in the plain regional form ("2.500,00", "-1,5", "37"): optional
// "-", digits grouped by threes or not grouped, then the decimal symbol and
// digits. Gives the full value and the value cut to `decimales`, both as the
// general rules would (VB::CDbl, FormatoNumero); false for any other text,
// which the caller then reads by those rules.
bool LeerNumeroSimple(QStringView t, const Regional::Perfil& perfil, int decimales, double& valor, double& cortado)
{
    const int n = int(t.size());
    if (perfil.separadorDecimal.size() != 1 || perfil.separadorMiles.size() != 1 || n == 0 || n > 40) return false;
    const QChar dec = perfil.separadorDecimal.at(0), mil = perfil.separadorMiles.at(0);
    char buf[48];
    int k = 0, i = 0;
    const bool negativo = t.at(0) == QLatin1Char('-');
    if (negativo) ++i;
    int grupo = -1, primeros = 0; // digits since the last grouping symbol (-1: none yet), digits before it
    for (; i < n && t.at(i) != dec; ++i) {
        const QChar c = t.at(i);
        if (Digito(c)) {
            buf[k++] = char(c.unicode());
            if (grupo >= 0)
                ++grupo;
            else
                ++primeros;
        } else if (c == mil) {
            if ((grupo < 0 && (primeros == 0 || primeros > 3)) || (grupo >= 0 && grupo != 3)) return false;
            grupo = 0;
        } else {
            return false;
        }
    }
    if (k == 0 || (grupo >= 0 && grupo != 3)) return false;
    buf[k++] = '.';
    const int inicio = k;
    if (i < n) {
        for (++i; i < n; ++i) {
            if (!Digito(t.at(i))) return false;
            buf[k++] = char(t.at(i).unicode());
        }
        if (k == inicio) return false;
    }
    const int corte = std::min(k, inicio + decimales);
    if (std::from_chars(buf, buf + k, valor).ec != std::errc() ||
        std::from_chars(buf, buf + corte, cortado).ec != std::errc())
        return false;
    if (negativo) {
        valor = -valor;
        cortado = -cortado;
    }
    return true;
}

} // namespace

int Estructura::DatosCount() const
{
    int n = 0;
    for (const Columna& c : columnas) n += c.marca ? 0 : 1;
    return n;
}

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
    c.tipo = tipoAdo == Recordset::adVarWChar ? Tipo::Texto
        : tipoAdo == Recordset::adDate        ? Tipo::Fecha
        : tipoAdo == Recordset::adDouble      ? Tipo::Numero
                                              : Tipo::Otro;
    c.marca = EsMarca(nombre);
    if (!c.marca) {
        c.cuit = nombre.contains(QLatin1String("CUIT"), Qt::CaseInsensitive);
        c.ingBrutos = !c.cuit && nombre.contains(QLatin1String("IBrutos"), Qt::CaseInsensitive);
        c.clave = EsClave(nombre);
        c.requerido = c.clave;
        c.importe = ClaseImporte(nombre);
    }
    return c;
}

bool LeerEstructura(AccesoDatos& datos, const QString& tabla, const QString& clave, Estructura& e)
{
    e = Estructura{};
    if (!Esquema::TablaPermitida(tabla)) return false;
    for (QChar ch : clave)
        if (!ch.isLetterOrNumber() && ch != QLatin1Char('_')) return false;
    Recordset rs;
    const QString sql = QStringLiteral("Select * From %1 Where %2 = 0 ").arg(tabla, clave);
    if (datos.AbrirConsulta(sql, rs) != 1 || rs.State() != Recordset::adStateOpen) return false;
    e.tabla = tabla;
    e.clave = clave;
    for (int i = 2; i < rs.CantidadCampos(); ++i)
        e.columnas.push_back(DescribirColumna(rs.NombreCampo(i), rs.TipoCampo(i), rs.TamanoCampo(i)));
    rs.Close();
    return !e.columnas.empty();
}

QString LimpiarLinea(const QString& linea)
{
    if (!linea.contains(QLatin1Char('"')) && !linea.contains(QLatin1Char('\''))) return linea;
    QString t = linea;
    t.remove(QLatin1Char('"'));
    t.replace(QLatin1Char('\''), QChar(0x00B4));
    return t;
}

bool LineaEnBlanco(const QString& linea)
{
    for (QChar c : linea)
        if (c != QLatin1Char(' ')) return false;
    return true;
}

bool CuitValido(const QString& campo) { return campo.isEmpty() || MiModulo::CUITCorrecto(campo); }
bool IngBrutosValido(const QString& campo) { return MiModulo::IngBrutosCorrecto(campo); }

QString FormatoImporte(double v) { return VB::Format(v, QStringLiteral("#,##0.00")); }
QString FormatoAlicuota(double v) { return VB::Format(v, QStringLiteral("#,##0.0000")); }

Revision RevisarLinea(const Estructura& e, const QString& linea, bool conCeldas)
{
    Revision r;
    r.valores.reserve(qsizetype(e.columnas.size()) + 1);
    if (conCeldas) r.celdas.reserve(qsizetype(e.columnas.size()));
    const Regional::Perfil& perfil = Regional::Actual();
    const QString limpia = LimpiarLinea(linea);
    Campos campos(limpia);
    double base = 0, tasa = 0, monto = 0;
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
                r.valores << QVariant();
                celda = QStringLiteral("Error");
                r.mensaje += c.cuit ? QStringLiteral("CUIT no Válido - ") : QStringLiteral("N°IB no Válido - ");
            }
        } else if (c.tipo == Tipo::Fecha) {
            const QDate d = LeerFecha(vista, perfil);
            if (d.isValid()) {
                r.valores << d;
                if (conCeldas) celda = VB::CStr(d);
            } else {
                r.valores << QVariant();
                celda = QStringLiteral("Error");
                r.mensaje += Sufijo(c.nombre) + QStringLiteral(" Fecha no Válida - ");
            }
        } else if (c.tipo == Tipo::Numero) {
            // Stored cut, not rounded: a rate keeps the four decimals the window shows.
            const int decimales = c.importe == Importe::Alicuota ? 4 : 2;
            double v = 0, cortado = 0;
            bool ok = LeerNumeroSimple(vista, perfil, decimales, v, cortado);
            if (!ok) {
                const QString campo = vista.toString();
                v = VB::CDbl(campo, &ok);
                if (ok) cortado = MiModulo::FormatoNumero(campo, decimales, QString()).toDouble();
            }
            if (ok) {
                r.valores << cortado;
                if (conCeldas) celda = c.importe == Importe::Alicuota ? FormatoAlicuota(v) : FormatoImporte(v);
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
            celda = (c.tamano > 0 ? vista.left(std::min<qsizetype>(c.tamano, vista.size())) : vista).toString();
            r.valores << celda;
        } else {
            r.valores << QVariant();
        }
        if (c.requerido && celda.compare(QLatin1String("Error"), Qt::CaseInsensitive) == 0)
            celda = QStringLiteral("Requerido");
        if (conCeldas) r.celdas << celda;
        if (c.clave && !r.mensaje.isEmpty()) r.rechazado = true;
    }
    r.difiere = Dinero::Centesimos(monto) != Dinero::Centesimos(base * tasa / 100);
    if (conCeldas && r.difiere && celdaMonto >= 0) r.celdas[celdaMonto] = QStringLiteral("Error Cálculo");
    return r;
}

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
    linea.clear();
    if (Fallo() || dev_.atEnd()) return false;
    // Room for the longest line, its line end and one byte more, which tells
    // a line that is too long without ever holding it whole.
    if (buf_.size() != int(kLineaMaxima + 3)) buf_.resize(int(kLineaMaxima + 3));
    const qint64 n = dev_.readLine(buf_.data(), buf_.size());
    ++lineas_;
    if (n < 0) {
        error_ = QStringLiteral("Error al leer el archivo en la línea %1...").arg(lineas_);
        return false;
    }
    QByteArray buf(buf_.constData(), int(n));
    const bool conFin = buf.endsWith('\n');
    if (conFin) buf.chop(1);
    if (buf.endsWith('\r')) buf.chop(1);
    if (buf.size() > kLineaMaxima || (!conFin && n >= kLineaMaxima + 2)) {
        error_ = QStringLiteral("La línea %1 del archivo supera los %2 caracteres: lectura interrumpida...")
                     .arg(lineas_)
                     .arg(kLineaMaxima);
        return false;
    }
    if (primera_) {
        primera_ = false;
        if (buf.startsWith("\xEF\xBB\xBF")) {
            utf8_ = true;
            buf.remove(0, 3);
        }
    }
    linea = utf8_ ? QString::fromUtf8(buf) : Cp1252::Decodificar(buf);
    return true;
}

Estadisticas CalcularEstadisticas(const QString& archivo)
{
    Estadisticas e;
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) {
        e.error = QStringLiteral("No se pudo abrir el archivo ") + archivo + QStringLiteral("...");
        return e;
    }
    e.tamano = f.size();
    LectorLineas lector(f);
    QString linea;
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
        e.promedio = q + ((resto2 > e.registros || (resto2 == e.registros && q % 2 == 1)) ? 1 : 0);
    }
    e.ok = true;
    return e;
}

QString MensajeEstadisticas(const Estadisticas& e)
{
    if (!e.ok || e.registros == 0) return QString();
    return QStringLiteral("Total de registros = %1").arg(e.registros) + CrLf +
        QStringLiteral("Long. Promedio Reg. = %1 caracteres").arg(e.promedio) + CrLf +
        QStringLiteral("Long. Archivo = %1 bytes ").arg(e.tamano);
}

QString TextoTiempo(qint64 segundos) { return QStringLiteral("%1 seg.").arg(segundos, 2, 10, QLatin1Char('0')); }

// ---- The import -----------------------------------------------------------------

Importador::Importador(AccesoDatos& datos, const Estructura& e, qlonglong cp01Id)
    : datos_(datos), e_(e), cp01Id_(cp01Id)
{}

int Importador::preguntar(const QString& texto, int estilo, const QString& titulo)
{
    if (Preguntar) return Preguntar(texto, estilo, titulo);
    return Dlg::MsgBox(texto, estilo, titulo);
}

bool Importador::cancelado() { return cancelLocal_ || (Cancelado && Cancelado()); }

Resultado Importador::Importar(const QString& archivo)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) {
        // Nothing is begun.
        preguntar(QStringLiteral("No se pudo abrir el archivo ") + archivo + QStringLiteral("..."), Dlg::vbOKOnly);
        Resultado r;
        r.falloLectura = true;
        return r;
    }
    return Importar(f, f.size());
}

Resultado Importador::Importar(QIODevice& dev, qint64 tamano)
{
    Resultado res;
    cancelLocal_ = false;
    Transaccion t(datos_);
    if (!t.Iniciada()) {
        preguntar(QStringLiteral("Error al iniciar la transacción, operación cancelada..."), Dlg::vbInformation);
        return res;
    }
    res.iniciada = true;
    const qint64 maximo = tamano > 0 ? tamano : 1;
    if (Progreso) Progreso(0, maximo);
    {
        SentenciaPreparada insercion(datos_, SentenciaInsercion(e_));
        if (!insercion.Preparada()) {
            preguntar(QStringLiteral("Error al acceder a la base de datos..."), Dlg::vbOKOnly);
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
            caracteres += linea.size();
            if (LineaEnBlanco(linea)) continue;

            Revision r = RevisarLinea(e_, linea, false);
            if (!r.difiere && !r.rechazado) {
                r.valores.prepend(cp01Id_);
                if (insercion.Ejecutar(r.valores)) {
                    ++res.insertados;
                } else if (preguntar(QStringLiteral("Registro=%1 Desea continuar...").arg(res.lineas),
                                     Dlg::vbYesNo | Dlg::vbInformation) == Dlg::vbYes) {
                    ++res.rechazados;
                } else {
                    detener = true;
                }
            } else {
                ++res.rechazados;
                if (preguntar(MensajeRechazo(res.lineas, r), Dlg::vbOKCancel | Dlg::vbInformation) == Dlg::vbCancel) {
                    cancelLocal_ = true;
                    if (MarcarCancelado) MarcarCancelado();
                }
            }

            if (Progreso) Progreso(caracteres < maximo ? caracteres : maximo, maximo);
            const qint64 ms = reloj.elapsed();
            if (ms - ultimaEstimacion >= 2000 && caracteres > 0) {
                ultimaEstimacion = ms;
                const double resta = double(ms) / 1000.0 * (double(maximo) / double(caracteres) - 1.0);
                if (TiempoRestante) TiempoRestante(TextoTiempo(qint64(resta < 0 ? 0 : resta)));
            }
            if (ceder.elapsed() >= 50) {
                if (Ceder) Ceder();
                ceder.restart();
            }
        }
        res.cancelado = cancelado();
    }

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
    if (respuesta == Dlg::vbYes) {
        res.confirmado = true;
        if (t.Confirmar()) {
            res.guardado = true;
            preguntar(QStringLiteral("Datos Incorporados Satisfactoriamente en la Base..."), Dlg::vbInformation);
        } else {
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
