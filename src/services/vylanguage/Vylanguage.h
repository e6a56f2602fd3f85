#pragma once
// The conversion library Vylanguage.so: seven C entry points, bound by name at run time.
//
// Every entry point takes a NUL-terminated input and writes its result into the caller's
// buffer: at most outSize - 1 bytes followed by a NUL. It returns the full length of the
// result in bytes (without the NUL), so a caller whose buffer was too small calls again with
// a larger one; it returns -1 when the input cannot be converted or the operation is not
// supported. Text in and out is UTF-8 unless the entry point says otherwise.

#ifdef __cplusplus
extern "C" {
#endif

// Simplified characters to the traditional characters of BIG5 (Taiwan) text, one character at a
// time: the conversion for values, which must convert alike wherever they stand.
int GBtoBIG5(const char* text, char* out, int outSize);
// Traditional characters to the simplified characters of GB2312 (mainland) text, one character
// at a time.
int BIG5toGB(const char* text, char* out, int outSize);
// The same two directions by phrase where a phrase decides the character (备注 -> 備註): the
// conversion for program texts shown on the interface.
int GBtoBIG5Phrases(const char* text, char* out, int outSize);
int BIG5toGBPhrases(const char* text, char* out, int outSize);
// The text in traditional characters, encoded as BIG5 bytes (no UTF-8 out).
int GetBIG5Data(const char* text, char* out, int outSize);
// The text in simplified characters, encoded as GBK/GB2312 bytes (no UTF-8 out).
int GetGBData(const char* text, char* out, int outSize);
// Saving a character order table is not supported by this library: always -1.
int SaveOrder(const char* text, char* out, int outSize);

#ifdef __cplusplus
}
#endif
