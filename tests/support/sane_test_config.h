#pragma once

#include <QStringList>

// A SANE configuration of the tests' own: a dll.conf that loads only the
// "test" backend (or nothing, for "no scanner") and a test.conf with the
// backend's settings. SANE reads the files when it next starts, that is when
// no scanner is open; it learns their folder (SANE_CONFIG_DIR) only once in a
// process, so every configuration is written into the same folder below the
// test's own home.
class Sane_Test_Config {
public:
    // devices 0 writes an empty dll.conf: SANE then finds no scanner.
    explicit Sane_Test_Config(int devices = 1, const QStringList &test_conf_lines = {});
    static QString dir();
};
