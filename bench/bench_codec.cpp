// Throughput of the code page 932 codec on clipboard-sized texts.
#include "platform/cp932.h"
#include "platform/qtcodec.h"

#include <benchmark/benchmark.h>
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

} // namespace

BENCHMARK_MAIN();
