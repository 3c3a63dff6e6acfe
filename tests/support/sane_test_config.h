#pragma once

#include <QStringList>
#include <QTemporaryDir>

// A SANE configuration of the tests' own: a dll.conf that loads only the
// "test" backend (or nothing, for "no scanner") and a test.conf with the
// backend's settings, in a folder that SANE_CONFIG_DIR names while this
// object lives. SANE reads it when it next starts, that is when no scanner
// is open.
class Sane_Test_Config {
public:
    // devices 0 writes an empty dll.conf: SANE then finds no scanner.
    explicit Sane_Test_Config(int devices = 1, const QStringList &test_conf_lines = {});
    ~Sane_Test_Config();
    QString dir() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QByteArray old_;
    bool had_old_ = false;
};
