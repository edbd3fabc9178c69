#include "shell/Contrasenas.h"

#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/FilaGuardada.h"
#include "platform/Transaccion.h"
#include "shell/Esquema.h"
#include "shell/Frm_Password.h"
#include "shell/MiModulo.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <sqlcipher/sqlite3.h>

namespace Contrasenas {

namespace {
const QString kPrefijo = QStringLiteral("$s256$");

QString digerir(const QByteArray& sal, const QString& clave)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(sal);
    h.addData(clave.toUpper().toUtf8());
    return QString::fromLatin1(h.result().toHex());
}

// Compares without stopping at the first difference, so the time taken says
// nothing about how much of a guess was right.
bool igualesConstante(const QString& a, const QString& b)
{
    if (a.size() != b.size()) return false;
    ushort dif = 0;
    for (qsizetype i = 0; i < a.size(); ++i) dif |= a.at(i).unicode() ^ b.at(i).unicode();
    return dif == 0;
}
} // namespace

QString Cifrar(const QString& clave)
{
    // The salt is not a secret, only unique per stored password; it comes from
    // the system source, not from the program's reproducible random source.
    QByteArray sal(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(sal.data()), sal.size() / 4);
    return kPrefijo + QString::fromLatin1(sal.toHex()) + QLatin1Char('$') + digerir(sal, clave);
}

bool SinClave(const QString& guardada) { return guardada.trimmed().isEmpty(); }

bool EsCifrada(const QString& guardada)
{
    const QString g = guardada.trimmed();
    if (!g.startsWith(kPrefijo)) return false;
    const QStringList partes = g.mid(kPrefijo.size()).split(QLatin1Char('$'));
    return partes.size() == 2 && partes[0].size() == 32 && partes[1].size() == 64;
}

bool Coincide(const QString& tecleada, const QString& guardada)
{
    const QString g = guardada.trimmed();
    if (g.isEmpty()) return true;
    if (!EsCifrada(g)) return igualesConstante(tecleada.toUpper(), g.toUpper());
    const QStringList partes = g.mid(kPrefijo.size()).split(QLatin1Char('$'));
    const QByteArray sal = QByteArray::fromHex(partes[0].toLatin1());
    return igualesConstante(digerir(sal, tecleada), partes[1].toLower());
}

QString ClaveGuardada(qlonglong cmdId, bool* leida)
{
    const QString sql = QStringLiteral("Select CMD_PassWord From CMD Where CMD_ID = ") + QString::number(cmdId);
    Recordset rs;
    QString guardada;
    const bool ok = MiModulo::Datos().AbrirConsulta(sql, rs) == 1 && rs.State() == Recordset::adStateOpen;
    if (ok) {
        if (!rs.Eof()) guardada = rs.Texto(QStringLiteral("CMD_PassWord")).trimmed();
        rs.Close();
    }
    // A file without the password column (it is added at start) holds no
    // password; a fault of the database (a lock, the disk) is unread.
    if (leida) *leida = ok || !MiModulo::Datos().FalloDeBase();
    return guardada;
}

bool AvisarClaveIlegible(QWidget* dueno)
{
    // A password that cannot be read is not "no password": nothing opens.
    Dlg::MsgBox(QStringLiteral("Error al acceder a la base de datos...") + QStringLiteral("\r\n") +
                    MiModulo::Datos().UltimoError(),
                Dlg::vbCritical, QString(), dueno);
    return false;
}

bool GrabarClave(qlonglong cmdId, const QString& clave)
{
    const QString c = clave.trimmed();
    const QString sql = QStringLiteral("Update CMD Set CMD_PassWord = ") +
        (c.isEmpty() ? QStringLiteral("Null") : SqlTexto(Cifrar(c))) + QStringLiteral(" Where CMD_ID = ") +
        QString::number(cmdId);
    // A taxpayer another program deleted keeps no password: that is no save.
    AccesoDatos& datos = MiModulo::Datos();
    return datos.Ejecutar(sql, QStringLiteral("OK")) == QLatin1String("OK") && FilaActualizada(datos);
}

namespace {
// A password still kept in the clear is hashed only while its row holds that
// same text: one another program set since it was read is left as it is.
bool cifrarSiSigue(qlonglong cmdId, const QString& clara)
{
    const QString c = clara.trimmed();
    return EjecutarUnaEnTransaccion(MiModulo::Datos(),
                                    QStringLiteral("Update CMD Set CMD_PassWord = ? Where CMD_ID = ? AND "
                                                   "Trim(CMD_PassWord) = ?"),
                                    {Cifrar(c), cmdId, c}) > 0;
}
} // namespace

bool HayColumna()
{
    AccesoDatos& datos = MiModulo::Datos();
    Recordset rs;
    bool hay = false;
    if (datos.AbrirConsulta(QStringLiteral("Select * From CMD Where CMD_ID = 0"), rs) == 1) {
        for (int i = 0; i < rs.CantidadCampos(); ++i)
            if (rs.NombreCampo(i) == QLatin1String("CMD_PassWord")) hay = true;
    }
    if (rs.State() == Recordset::adStateOpen) rs.Close();
    return hay;
}

bool AsegurarColumna(QString* motivo, bool* bloqueada)
{
    AccesoDatos& datos = MiModulo::Datos();
    if (bloqueada) *bloqueada = false;
    if (HayColumna()) return true;
    const QString ok = QStringLiteral("OK");
    if (datos.Ejecutar(Esquema::SentenciaColumnaClave(), ok) == ok) return true;
    const QString porque = datos.UltimoError();
    const int codigo = datos.UltimoCodigo() & 0xff;
    const bool ocupada = codigo == SQLITE_BUSY || codigo == SQLITE_LOCKED || codigo == SQLITE_PROTOCOL;
    // Another copy of the program may have added it meanwhile.
    datos.RefrescarEsquema();
    if (HayColumna()) return true;
    if (motivo) *motivo = porque;
    if (bloqueada) *bloqueada = ocupada;
    return false;
}

QString TextoSinColumna(const QString& motivo)
{
    return Dlg::ConMotivo(
        QStringLiteral("No se pudo agregar al archivo de datos la columna de las claves de acceso (CMD_PassWord)"),
        motivo);
}

int CifrarClavesAntiguas()
{
    Recordset rs;
    const QString sql = QStringLiteral("Select CMD_ID, CMD_PassWord From CMD");
    if (MiModulo::Datos().AbrirConsulta(sql, rs) != 1 || rs.State() != Recordset::adStateOpen) return -1;
    QList<QPair<qlonglong, QString>> claras;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString g = rs.Texto(QStringLiteral("CMD_PassWord")).trimmed();
        if (!g.isEmpty() && !EsCifrada(g)) claras.append({rs.Campo(QStringLiteral("CMD_ID")).toLongLong(), g});
    }
    rs.Close();
    int n = 0;
    for (const auto& [id, clave] : claras)
        if (cifrarSiSigue(id, clave)) ++n;
    return n;
}

bool VerificaPwd(QWidget* dueno, qlonglong cmdId)
{
    bool leida = false;
    const QString guardada = ClaveGuardada(cmdId, &leida);
    if (!leida) return AvisarClaveIlegible(dueno);
    if (SinClave(guardada)) return true;
    const QString tecleada = PedirClave(dueno);
    if (!Coincide(tecleada, guardada)) {
        Dlg::MsgBox(QStringLiteral("La clave ingresada es inválida..."), Dlg::vbExclamation, QString(), dueno);
        return false;
    }
    // A password still kept in the clear from an older database is hashed as
    // soon as its owner has proved to know it.
    if (!EsCifrada(guardada)) cifrarSiSigue(cmdId, guardada);
    return true;
}

} // namespace Contrasenas
