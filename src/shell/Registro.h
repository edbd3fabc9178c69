#pragma once
// What the program reads from the machine it runs on: the versions of the
// libraries that stand in for the ready-made controls, the proxy server for
// the web update and how the machine reaches the Internet. There is no
// registry on this platform; nothing here writes anything.
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace MiModulo {

// "" when the library loaded at run time has the version the program was
// built against (compared as text, capitals ignored); otherwise the warning
// "La versión de ... es ... y debería ser ..." naming the loaded file. An
// identifier the program does not know reads as "(no está instalada)".
QString VerificaVersion(const QString& identificador, const QString& requerida);

// The libraries start-up checks, in order: identifier and the version the
// program was built against.
std::vector<std::pair<QString, QString>> ControlesRequeridos();

// The installed version and the file of a known library; both
// "(no está instalada)" for an unknown identifier.
QString VersionInstalada(const QString& identificador);
QString ArchivoInstalado(const QString& identificador);

// The proxy server from ORMELA_PROXY (when unset, from http_proxy) as it is
// written; "" when it is blank.
QString LeerProxy();

// A dial-up connection never exists here.
bool ConexionModem();
// True when a proxy server is set.
bool ConexionProxy();

} // namespace MiModulo
