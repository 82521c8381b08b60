// The "ANSI" text codec (Windows-1252) and text-file encoding: CR LF lines, no BOM written unless
// the text needs UTF-8, BOM honoured.
#pragma once

#include <string>

/// Windows-1252 bytes to UTF-8. The five undefined bytes map to the C1 controls of the same number.
std::string AnsiToUtf8(const std::string& Ansi);
/// UTF-8 to Windows-1252; characters without a Windows-1252 byte, and invalid UTF-8, become "?".
std::string Utf8ToAnsi(const std::string& Utf8);

/// Decodes the bytes of a text file to UTF-8: a UTF-8 BOM (EF BB BF), UTF-16 LE (FF FE) or UTF-16
/// BE (FE FF) BOM names the encoding and is dropped; without a BOM the bytes are Windows-1252.
std::string DecodeTextFile(const std::string& Bytes);
/// Encodes UTF-8 text for a file: Windows-1252, no BOM, every line break (LF, CR or CR LF) written
/// as CR LF. Text with a character that Windows-1252 has no byte for, and text whose first bytes
/// would read as a BOM ("ÿþ", "þÿ", "ï»¿"), is written whole as UTF-8 behind a UTF-8 BOM instead,
/// so that DecodeTextFile gives it back and no character is lost.
std::string EncodeTextFile(const std::string& Utf8);
/// Every line break (LF, CR or CR LF) as CR LF.
std::string NormaliseLineBreaks(const std::string& Text);
