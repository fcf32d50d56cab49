// Failures that a command or start-up reports to the user.
#pragma once

#include <exception>
#include <string>
#include <utility>

namespace kivo {

// A command's failure. The text is code page 932 bytes, exactly as the
// window's standard error report shows it (before the full stop is added).
class KivoError : public std::exception {
public:
    explicit KivoError(std::string cp932Text) : text_(std::move(cp932Text)) {}
    const char* what() const noexcept override { return text_.c_str(); }
    const std::string& Text() const noexcept { return text_; }

private:
    std::string text_;
};

// A start-up failure: the program shows the text through FatalCfgError and ends.
class FatalConfigError : public KivoError {
public:
    using KivoError::KivoError;
};

} // namespace kivo
