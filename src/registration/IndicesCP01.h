#pragma once
// The one table of the registration window's control indices: which element of
// each control array (Entero_68, Fecha_5, Txt_Only_42, ...) holds which field of
// the fiscal address, of a business or store opening, and of a responsable. The
// window builds its controls from it and the field rules read the kinds of the
// whole-number boxes from it, so the two can never disagree.
namespace IndicesCP01 {

// One business (0..2) or the store opening (3), in the order Nombre (Fantasia),
// ComerNum (Entero), FhInicio (Fecha), Domicilio (Txt_Only), DomicNumero
// (Entero), Monoblock, Planta, Depto (Text1), Piso (Entero), Oficina (Text1),
// Te_Caract, Telefono, CodPostal (Entero), Localidad (Txt_Only).
struct Comercio {
    int fantasia, comerNum, fhInicio, domicilio, domicNumero, monoblock, planta, depto, piso, oficina, teCaract,
        telefono, codPostal, localidad;
};
inline constexpr Comercio kComercios[4] = {
    {0, 68, 5, 51, 50, 49, 48, 47, 46, 45, 69, 4, 70, 52},
    {1, 34, 52, 72, 73, 74, 75, 76, 77, 78, 43, 44, 62, 65},
    {2, 79, 53, 84, 85, 86, 87, 88, 89, 90, 80, 81, 82, 83},
    {3, 13, 8, 1, 8, 8, 6, 5, 7, 4, 12, 11, 9, 2},
};

// Responsables 1 to 5 of a legal person: Apellido (Txt_Only), TipoDoc (Combo1),
// NumDoc (Entero), FhNacim (Fecha), Domicilio (Text1), DomNumero (Entero),
// Monobloc, Planta, Depto (Text1), Piso (Entero), Oficina (Text1), Localidad
// (Txt_Only), Provincia (Combo1), Cargo (Text1), CUIT (CUIT).
struct Responsable {
    int apellido, tipoDoc, numDoc, fhNacim, domicilio, domNumero, monobloc, planta, depto, piso, oficina, localidad,
        provincia, cargo, cuit;
};
inline constexpr Responsable kResponsables[5] = {
    {8, 101, 5, 3, 9, 10, 11, 12, 13, 14, 15, 16, 301, 17, 1},
    {0, 102, 56, 2, 1, 6, 7, 18, 19, 20, 21, 22, 302, 23, 2},
    {24, 103, 60, 4, 25, 26, 27, 28, 29, 30, 31, 32, 303, 33, 3},
    {4, 104, 21, 6, 26, 19, 24, 22, 20, 18, 16, 3, 304, 14, 4},
    {6, 105, 28, 10, 42, 27, 40, 36, 34, 25, 32, 5, 305, 30, 5},
};

// The fiscal address's whole-number boxes (Entero) and the natural person's document.
struct DomicilioFiscal {
    int domNumero, piso, teCaract, telefono, codPostal;
};
inline constexpr DomicilioFiscal kFiscal = {36, 40, 0, 66, 67};
inline constexpr int kDocumentoPersona = 71;

} // namespace IndicesCP01
