#pragma once

#include <clocale>
#include <string>

// The C library's locale of the process, set for the guard's life: what a
// desktop gives the program through LANG or LC_ALL (QApplication reads it at
// start-up). available() is false when the machine has not generated the
// locale; tools/setup.sh generates de_DE.UTF-8 and en_GB.UTF-8.
class ProcessLocale {
public:
    explicit ProcessLocale(const char* name)
    {
        const char* current = std::setlocale(LC_ALL, nullptr);
        m_saved = current ? current : "C";
        m_available = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~ProcessLocale() { std::setlocale(LC_ALL, m_saved.c_str()); }
    ProcessLocale(const ProcessLocale&) = delete;
    ProcessLocale& operator=(const ProcessLocale&) = delete;

    bool available() const { return m_available; }

private:
    std::string m_saved;
    bool m_available = false;
};
