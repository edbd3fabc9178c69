#pragma once
// A disk that fills up on demand, for the faults of a full disk: a tmpfs of a
// few pages mounted on a fresh folder (tests run as root, here and in CI).
// Until Llenar() it is an ordinary folder; then a filler file takes every free
// byte, so any further write fails with "No space left on device", whatever
// program makes it. Where nothing can be mounted, the process's file-size
// limit stands in while the disk is "full": any write that grows a file fails
// (EFBIG, SIGXFSZ ignored), in every folder. Valido() is false only when
// neither is possible; tests then skip.
//
//   DiscoLleno disco;
//   if (!disco.Valido()) GTEST_SKIP() << disco.Motivo();
//   ... earlier files into disco.Carpeta() ...
//   disco.Llenar();  ... the write that must fail ...  disco.Vaciar();
#include <QString>
#include <QTemporaryDir>

class DiscoLleno {
public:
    explicit DiscoLleno(int kib = 256);
    ~DiscoLleno();
    DiscoLleno(const DiscoLleno&) = delete;
    DiscoLleno& operator=(const DiscoLleno&) = delete;

    bool Valido() const { return valido_; }
    bool EsTmpfs() const { return montado_; }
    QString Motivo() const { return motivo_; }
    QString Carpeta() const; // without a trailing "/"
    // The program's words for the failure a full disk gives ("El disco está
    // lleno"; the file-size limit's own under that limit).
    QString Causa() const;

    void Llenar();
    void Vaciar();

private:
    QTemporaryDir dir_;
    bool valido_ = false;
    bool montado_ = false;
    bool lleno_ = false;
    QString motivo_;
    unsigned long long limiteAnterior_ = 0;
};
