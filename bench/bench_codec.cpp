// Throughput of the code page 932 codec on clipboard-sized texts.
#include "bytetext/bytetext.h"
#include "bytetext/cp932.h"
#include "bytetext/cp932tables.h"
#include "fen/fenreader.h"
#include "platform/qtcodec.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <map>
#include <string>

namespace {

// Mixed Japanese text as players exchange it: kanji and kana, a text diagram with
// ASCII and full-width characters, half-width katakana, CR LF line ends.
std::string MixedCp932(std::size_t bytes) {
    const std::string para = kivo::Sj("通信チェスの局面図です。白番で勝ちを示してください。\r\n"
                                      "┏━━━━━━━━┓\r\n┃　黒　■　□　■　□┃ 8\r\n") +
                             "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1\r\n" +
                             kivo::Sj("ｷｮｸﾒﾝ ソフト表示　①②③\r\n");
    std::string text;
    text.reserve(bytes + para.size());
    while (text.size() < bytes) text += para;
    text.resize(bytes);
    // Do not end in the middle of a double-byte character.
    std::size_t i = 0, last = 0;
    while (i < text.size()) {
        last = i;
        i += kivo::IsLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
    }
    if (i > text.size()) text.resize(last);
    return text;
}

const std::string& Text(std::size_t mb) {
    static const std::string one = MixedCp932(1 << 20);
    static const std::string ten = MixedCp932(10 << 20);
    return mb == 1 ? one : ten;
}

void BM_Cp932ToUtf8(benchmark::State& state) {
    const std::string& in = Text(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(kivo::Cp932ToUtf8(in));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}

void BM_Utf8ToCp932(benchmark::State& state) {
    const std::string utf8 = kivo::Cp932ToUtf8(Text(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(kivo::Utf8ToCp932(utf8));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * utf8.size()));
}

void BM_ToQString(benchmark::State& state) {
    const std::string& in = Text(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(kivo::ToQString(in));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}

void BM_FromQString(benchmark::State& state) {
    const QString text = kivo::ToQString(Text(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(kivo::FromQString(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size() * 2));
}

// Text full of characters code page 932 lacks (emoji): every one is replaced.
void BM_Utf8ToCp932AllMissing(benchmark::State& state) {
    std::string emoji;
    while (emoji.size() < (std::size_t{1} << 20)) emoji += "\xF0\x9F\x98\x80\xE2\x82\xAC";
    for (auto _ : state) benchmark::DoNotOptimize(kivo::Utf8ToCp932(emoji));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * emoji.size()));
}

// A clipboard text of about `cp932Bytes` (counted in code page 932) as the paste
// command gets it: mixed Japanese and ASCII with no "/" in it, then a sentence
// holding a FEN. Built once per size.
const QString& PasteText(std::size_t cp932Bytes) {
    static std::map<std::size_t, QString> cache;
    auto [it, fresh] = cache.try_emplace(cp932Bytes);
    if (!fresh) return it->second;
    const std::string unit = kivo::Sj("通信チェスの第12局、白は e4 で始めました。ｷｮｸﾒﾝ①②　") +
                             " Game 12: 1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 (Ruy Lopez) " +
                             kivo::Sj("黒の応手に注目。┏━━┓\r\n");
    std::string text;
    text.reserve(cp932Bytes + 256);
    while (text.size() + unit.size() < cp932Bytes) text += unit;
    text += kivo::Sj("最終局面は [FEN \"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 "
                     "0 1\"] です。");
    it->second = kivo::ToQString(text);
    return it->second;
}

// The whole paste of a clipboard text: QString to code page 932, then the reader.
// Throughput counts the code page 932 bytes; qstring_MB is the size of the QString.
void BM_PasteFromQString(benchmark::State& state) {
    const QString& text = PasteText(static_cast<std::size_t>(state.range(0)) << 20);
    std::size_t cp932Bytes = 0;
    for (auto _ : state) {
        const std::string cp932 = kivo::FromQString(text);
        const kivo::FenReadResult r = kivo::ReadFEN(cp932);
        if (r.outcome != kivo::FenReadResult::Outcome::Applied || r.fieldsApplied != 6)
            std::abort();
        cp932Bytes = cp932.size();
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * cp932Bytes));
    state.counters["qstring_MB"] = static_cast<double>(text.size()) * 2 / (1 << 20);
}

// Reading the code page 932 tables from iconv, which the first conversion does.
void BM_Cp932TablesBuild(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(kivo::codec::BuildCp932Tables());
}

// The program's short literals.
void BM_SjLiteral(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(kivo::Sj("クリップボードを開くことができません"));
}

BENCHMARK(BM_Cp932ToUtf8)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Utf8ToCp932)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToQString)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FromQString)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Utf8ToCp932AllMissing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SjLiteral);
BENCHMARK(BM_Cp932TablesBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteFromQString)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
