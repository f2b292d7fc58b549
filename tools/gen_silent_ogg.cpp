// Writes short silent Ogg Vorbis files for the content pack: the build runs it to make every
// sound effect and music track the game names, so no audio binary is kept in the sources.
// Usage: gen_silent_ogg <output folder> <seconds> <name>...  (writes <folder>/<name>.ogg)
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include <vorbis/vorbisenc.h>

namespace {

// Encodes silence to Ogg Vorbis, one file for each name on the command line, stopping at the first
// that fails. Samples go into the encoder in chunks, come out as blocks and then packets, and are
// gathered by the Ogg stream into pages, which this function writes. Without flush it writes just
// the pages that are already full; with flush it also forces out a partly filled one. It returns
// false on the first short write, and the caller then skips the remaining encoding but still
// releases its state.
bool writePages(ogg_stream_state& stream, std::FILE* out, bool flush) {
    ogg_page page;
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
        if (std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), out) !=
                static_cast<std::size_t>(page.header_len) ||
            std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), out) !=
                static_cast<std::size_t>(page.body_len))
            return false;
    }
    return true;
}

// Encodes `seconds` of mono silence at 22050 Hz into `path`; false on any failure.
bool writeSilence(const std::string& path, double seconds, int serial) {
    const long rate = 22050;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, rate, 0.1f) != 0) {
        // Nothing but the info has been set up yet, so it alone is cleared.
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "gen_silent_ogg");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);

    bool ok = true;
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) ok = false;
    if (ok) {
        ogg_packet header, commentHeader, codeHeader;
        vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
        ogg_stream_packetin(&stream, &header);
        ogg_stream_packetin(&stream, &commentHeader);
        ogg_stream_packetin(&stream, &codeHeader);
        // Flushing ends the page after the three headers, since Vorbis requires the audio to begin
        // on a fresh one.
        ok = writePages(stream, out, true);
    }
    // Half a second is 11025 samples: ten chunks of 1024, one of 785, and then an empty one that
    // ends the stream.
    long remaining = static_cast<long>(seconds * rate);
    bool ended = false;
    while (ok && !ended) {
        const long chunk = remaining > 1024 ? 1024 : remaining;
        if (chunk > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(chunk));
            for (long i = 0; i < chunk; ++i) buffer[0][i] = 0.0f;
            vorbis_analysis_wrote(&dsp, static_cast<int>(chunk));
            remaining -= chunk;
        } else {
            // A count of zero tells the encoder that the input is over, so it can release its last
            // blocks and mark the final packet.
            vorbis_analysis_wrote(&dsp, 0);
        }
        // One chunk may yield no block or several, so both loops drain what is ready before more
        // samples are handed in.
        while (ok && vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (ok && vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                ok = writePages(stream, out, false);
                if (packet.e_o_s) ended = true;
            }
        }
        // Ends the loop after the empty chunk even if no packet carried the end mark.
        if (chunk == 0) ended = true;
    }
    if (ok) ok = writePages(stream, out, true);
    // Closing writes out buffered data and can fail by itself, so its result counts as well.
    if (out && std::fclose(out) != 0) ok = false;
    // Reached on success and failure alike after setup; the block goes before the state it belongs
    // to, and the info last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <output folder> <seconds> <name>...\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const double seconds = std::atof(argv[2]);
    // Written as a negation so that NaN is refused too; text that is not a number reads as 0 and
    // is also refused.
    if (!(seconds > 0.0)) {
        std::fprintf(stderr, "gen_silent_ogg: seconds must be above 0\n");
        return 2;
    }
    for (int i = 3; i < argc; ++i) {
        const std::string path = folder + "/" + argv[i] + ".ogg";
        // The argument index serves as the stream serial, so the files of one run have different
        // ones.
        if (!writeSilence(path, seconds, i)) {
            std::fprintf(stderr, "gen_silent_ogg: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
