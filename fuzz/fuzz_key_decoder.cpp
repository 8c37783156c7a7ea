// Feeds arbitrary bytes, with arbitrary pauses between them, to the key decoder in
// both modes; every result must be a key code or a mouse report in range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "dos/key_decoder.h"

namespace {

void check(const dos::DecodedBatch& batch) {
    // A full batch may have lost an event: one step must always leave room.
    if (batch.count < 0 || batch.count >= dos::decoderMaxOutput) std::abort();
    for (int i = 0; i < batch.count; ++i) {
        const dos::DecodedInput& item = batch.items[i];
        switch (item.kind) {
        case dos::DecodedInput::keyPress:
            if (item.key < 0 || item.key >= dos::keyExtended + 256) std::abort();
            break;
        case dos::DecodedInput::mouseButton:
            if (item.button < 0 || item.button > 2) std::abort();
            [[fallthrough]];
        case dos::DecodedInput::mouseMotion:
            if (item.column < 0 || item.row < 0) std::abort();
            break;
        default:
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const dos::KeySequence table[] = {
        {{0x1B, 'O', 't'}, 3, dos::keyExtended + 63},
        {{0x1B, '[', '1', '1', '~'}, 5, dos::keyExtended + 59},
    };
    for (dos::DecoderMode mode : {dos::DecoderMode::terminal, dos::DecoderMode::pipe}) {
        dos::KeyDecoder decoder;
        dos::decoderInit(&decoder, mode, table, 2);
        long long now = 0;
        for (std::size_t i = 0; i < size; ++i) {
            dos::DecodedBatch batch{};
            // 0xFE and the next byte: a pause of that many milliseconds.
            if (data[i] == 0xFE && i + 1 < size) {
                now += data[++i];
                dos::decoderExpire(&decoder, now, &batch);
            } else {
                dos::decoderFeed(&decoder, data[i], now, &batch);
            }
            check(batch);
            if (decoder.pendingLength < 0 || decoder.pendingLength > dos::decoderPendingLength) std::abort();
        }
        dos::DecodedBatch batch{};
        dos::decoderFinish(&decoder, &batch);
        check(batch);
        if (dos::decoderWaiting(&decoder)) std::abort();
    }
    return 0;
}
