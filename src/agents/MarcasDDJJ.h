#pragma once
// The declaration marks that lock a stored payment or register row once a
// filed declaration holds it: {P}_FechaDDJJ (declared on that day) and
// {P}_Periodo_DDJJOutDate (taken late by a later period's declaration). The
// payments and both registers carry the same columns under their own prefix,
// so one reading and one guarded delete serve them all.
#include <QString>

class AccesoDatos;

namespace MarcasDDJJ {

struct Marcas {
    enum Estado {
        Libre, // no mark: the row may be changed and deleted
        Declarada, // {P}_FechaDDJJ holds a date: `fecha` is its short-date text
        Tardia, // {P}_Periodo_DDJJOutDate holds a period: `periodo`
        ErrorLectura, // the marks could not be read: nothing may be changed
        Borrada, // no such row (another program deleted it): nothing to save over or delete
    } estado = ErrorLectura;
    QString fecha, periodo;
    QString motivo; // ErrorLectura: the database's reason
};

// The marks of the row of `tabla` whose {prefijo}_ID is `clave`.
Marcas Leer(AccesoDatos& datos, const char* tabla, const char* prefijo, qlonglong clave);
// Whether a filed declaration holds the row (declared, or taken late).
bool Declarada(const Marcas& m);

// Deletes the row in one transaction, its marks read inside it first, so a
// declaration another program files meanwhile is never deleted under it.
// marcas not Libre: refused by them (declared, gone, or marks unread), nothing
// deleted. Libre and not hecho: the delete failed, the reason in motivo.
struct Borrado {
    Marcas marcas;
    bool hecho = false;
    QString motivo;
};
Borrado BorrarSinMarcas(AccesoDatos& datos, const char* tabla, const char* prefijo, qlonglong clave);

} // namespace MarcasDDJJ
