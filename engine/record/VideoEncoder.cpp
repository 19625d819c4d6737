/*
 * Encodes RGBA pictures and interleaved stereo floats to H.264 and AAC and muxes them into an MP4
 * with FFmpeg's libraries. Open sets up the muxer, the encoders with their streams and the picture
 * conversion, and only then the file, because the header describes the streams. AddFrame and
 * AddAudio fill a reused AVFrame, stamp it from a running counter and pass it to Encode, which
 * writes whatever packets come out. Finish drains the encoders and writes the trailer. There is no
 * locking, so calls on one encoder must not overlap.
 */
#include "engine/record/VideoEncoder.h"

#include <algorithm>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace engine {

namespace {

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

}  // namespace

struct VideoEncoder::Impl {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    SwsContext* scale = nullptr;
    AVFrame* picture = nullptr;
    AVFrame* sound = nullptr;
    AVPacket* packet = nullptr;
    // Next timestamps in each encoder's own time base: videoPts counts pictures (1/fps), audioPts
    // counts samples per channel (1/sampleRate).
    std::int64_t videoPts = 0, audioPts = 0;
    std::vector<float> pendingAudio;  // interleaved stereo, less than one encoder frame
    glm::ivec2 source{0};
    bool headerWritten = false, finished = false;

    // Also runs on a half-opened Impl: FFmpeg's free functions accept null pointers. The streams
    // belong to format and go with it. After Finish, avio_closep has left pb null, so the file is
    // not closed twice.
    ~Impl() {
        sws_freeContext(scale);
        av_frame_free(&picture);
        av_frame_free(&sound);
        av_packet_free(&packet);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        if (format != nullptr) {
            if (format->pb != nullptr)
                avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }

    // Sends `frame` (null: flush) and writes what the encoder hands back.
    bool Encode(AVCodecContext* codec, AVStream* stream, AVFrame* frame, std::string& error) {
        int rc = avcodec_send_frame(codec, frame);
        if (rc < 0) {
            error = "cannot encode: " + AvError(rc);
            return false;
        }
        // One frame may yield no packet or several, so this reads until the encoder wants more
        // input (EAGAIN) or a flush is complete (EOF).
        for (;;) {
            rc = avcodec_receive_packet(codec, packet);
            if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF)
                return true;
            if (rc < 0) {
                error = "cannot encode: " + AvError(rc);
                return false;
            }
            // The muxer may choose another stream time base when the header is written, so packet
            // times are converted: tick 30 at 1/30 would become 90000 at 1/90000.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // Takes over the packet's data and leaves the packet blank, which is why it can be
            // reused without an unref.
            rc = av_interleaved_write_frame(format, packet);
            if (rc < 0) {
                error = "cannot write the video: " + AvError(rc);
                return false;
            }
        }
    }

    // A step of opening that failed: what could not be done and libav's code (0 when it gave
    // none); `what` is null when the step succeeded.
    struct Failure {
        const char* what = nullptr;
        int rc = 0;
    };
    // The steps of Open, in order; the muxer must exist first.
    Failure OpenVideo(glm::ivec2 size, int fps);
    Failure OpenAudio(int sampleRate);
    Failure OpenPicture(glm::ivec2 size);
    Failure OpenFile(const std::string& name);

    bool EncodeAudioFrame(const float* interleaved, int frames, std::string& error) {
        // The encoder may still hold a reference to the previous frame's buffer; this gives the
        // frame a fresh one in that case, so queued sound is not overwritten.
        if (av_frame_make_writable(sound) < 0) {
            error = "cannot encode the sound";
            return false;
        }
        auto* left = reinterpret_cast<float*>(sound->data[0]);
        auto* right = reinterpret_cast<float*>(sound->data[1]);
        // Splits the interleaved samples into the two planes the encoder takes and pads a short
        // last frame with silence: with a frame_size of 1024 and 500 frames given, entries 500 to
        // 1023 become zero.
        for (int i = 0; i < audio->frame_size; ++i) {
            left[i] = i < frames ? interleaved[2 * i] : 0.0f;
            right[i] = i < frames ? interleaved[2 * i + 1] : 0.0f;
        }
        sound->pts = audioPts;
        audioPts += audio->frame_size;
        return Encode(audio, audioStream, sound, error);
    }
};

std::unique_ptr<VideoEncoder> VideoEncoder::Open(const std::filesystem::path& file, glm::ivec2 size,
                                                 int fps, int sampleRate, std::string& error) {
    // The encoders' statistics are for their developers; failures come back as codes.
    av_log_set_level(AV_LOG_ERROR);
    std::unique_ptr<VideoEncoder> encoder(new VideoEncoder());
    encoder->impl_ = std::make_unique<Impl>();
    Impl& m = *encoder->impl_;
    const std::string name = file.string();
    // Returns null for Open to pass on; the local encoder is then destroyed and frees what was set
    // up. A code of 0 adds no libav text.
    auto fail = [&](const std::string& what, int rc) {
        error = "cannot record '" + name + "': " + what + (rc < 0 ? ": " + AvError(rc) : "");
        return nullptr;
    };
    m.source = size;
    // 4:2:0 video shares one colour sample among 2x2 pixels, so both sides must be even: 1281x721
    // is recorded as 1280x720. m.source keeps the full size because the rows passed in are still
    // that wide.
    encoder->size_ = {size.x & ~1, size.y & ~1};
    if (encoder->size_.x < 2 || encoder->size_.y < 2 || fps <= 0)
        return fail("bad picture size or frame rate", 0);
    int rc = avformat_alloc_output_context2(&m.format, nullptr, "mp4", name.c_str());
    if (rc < 0 || m.format == nullptr)
        return fail("no MP4 muxer", rc);
    Impl::Failure f = m.OpenVideo(encoder->size_, fps);
    // Without sound, m.audio stays null, which is what AddAudio and Finish test.
    if (f.what == nullptr && sampleRate > 0)
        f = m.OpenAudio(sampleRate);
    if (f.what == nullptr)
        f = m.OpenPicture(encoder->size_);
    if (f.what == nullptr)
        f = m.OpenFile(name);
    if (f.what != nullptr)
        return fail(f.what, f.rc);
    return encoder;
}

VideoEncoder::Impl::Failure VideoEncoder::Impl::OpenVideo(glm::ivec2 size, int fps) {
    const AVCodec* h264 = avcodec_find_encoder_by_name("libx264");
    if (h264 == nullptr)
        h264 = avcodec_find_encoder(AV_CODEC_ID_H264);
    if (h264 == nullptr)
        return {"no H.264 encoder in libavcodec", 0};
    video = avcodec_alloc_context3(h264);
    video->width = size.x;
    video->height = size.y;
    video->time_base = AVRational{1, fps};
    video->framerate = AVRational{fps, 1};
    video->pix_fmt = AV_PIX_FMT_YUV420P;
    // At most two seconds between keyframes (60 frames at 30 fps), which bounds how far a player
    // must decode after a seek.
    video->gop_size = fps * 2;
    // Limited range and the BT.601 matrix are what swscale produces from RGB by default; tags that
    // disagree with the conversion would make players show shifted colours.
    video->color_range = AVCOL_RANGE_MPEG;
    video->colorspace = AVCOL_SPC_SMPTE170M;
    // These are libx264's private options. The results are not checked, so a fallback encoder that
    // lacks them keeps its own defaults.
    av_opt_set(video->priv_data, "preset", "veryfast", 0);
    av_opt_set(video->priv_data, "crf", "20", 0);
    // MP4 stores the codec headers once in the container, and the encoder has to know that before
    // it is opened.
    if (format->oformat->flags & AVFMT_GLOBALHEADER)
        video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (int rc = avcodec_open2(video, h264, nullptr); rc < 0)
        return {"cannot open the H.264 encoder", rc};
    videoStream = avformat_new_stream(format, nullptr);
    // Copied after the encoder is opened, since opening is what fills in the codec headers.
    avcodec_parameters_from_context(videoStream->codecpar, video);
    videoStream->time_base = video->time_base;
    videoStream->avg_frame_rate = video->framerate;
    return {};
}

VideoEncoder::Impl::Failure VideoEncoder::Impl::OpenAudio(int sampleRate) {
    const AVCodec* aac = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (aac == nullptr)
        return {"no AAC encoder in libavcodec", 0};
    audio = avcodec_alloc_context3(aac);
    audio->sample_fmt = AV_SAMPLE_FMT_FLTP;
    audio->sample_rate = sampleRate;
    av_channel_layout_default(&audio->ch_layout, 2);
    audio->bit_rate = 160000;
    audio->time_base = AVRational{1, sampleRate};
    if (format->oformat->flags & AVFMT_GLOBALHEADER)
        audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (int rc = avcodec_open2(audio, aac, nullptr); rc < 0)
        return {"cannot open the AAC encoder", rc};
    audioStream = avformat_new_stream(format, nullptr);
    avcodec_parameters_from_context(audioStream->codecpar, audio);
    audioStream->time_base = audio->time_base;
    sound = av_frame_alloc();
    sound->format = AV_SAMPLE_FMT_FLTP;
    // The encoder sets frame_size when it opens, so the frame can be sized only now.
    sound->nb_samples = audio->frame_size;
    sound->sample_rate = sampleRate;
    av_channel_layout_copy(&sound->ch_layout, &audio->ch_layout);
    if (int rc = av_frame_get_buffer(sound, 0); rc < 0)
        return {"out of memory", rc};
    return {};
}

VideoEncoder::Impl::Failure VideoEncoder::Impl::OpenPicture(glm::ivec2 size) {
    picture = av_frame_alloc();
    picture->format = AV_PIX_FMT_YUV420P;
    picture->width = size.x;
    picture->height = size.y;
    if (int rc = av_frame_get_buffer(picture, 0); rc < 0)
        return {"out of memory", rc};
    // Input and output sizes are equal, so this only converts the pixel format.
    scale = sws_getContext(size.x, size.y, AV_PIX_FMT_RGBA, size.x, size.y, AV_PIX_FMT_YUV420P,
                           SWS_BICUBIC, nullptr, nullptr, nullptr);
    packet = av_packet_alloc();
    if (scale == nullptr || packet == nullptr)
        return {"cannot convert the pictures", 0};
    return {};
}

VideoEncoder::Impl::Failure VideoEncoder::Impl::OpenFile(const std::string& name) {
    if (int rc = avio_open(&format->pb, name.c_str(), AVIO_FLAG_WRITE); rc < 0)
        return {"cannot open the file", rc};
    if (int rc = avformat_write_header(format, nullptr); rc < 0)
        return {"cannot write the header", rc};
    // Set only after success: a trailer may be written only after a header, and the destructor
    // relies on this flag to know.
    headerWritten = true;
    return {};
}

VideoEncoder::~VideoEncoder() {
    if (impl_ && impl_->headerWritten && !impl_->finished) {
        std::string ignored;
        Finish(ignored);
    }
}

bool VideoEncoder::AddFrame(const std::uint8_t* rgba, std::string& error) {
    Impl& m = *impl_;
    if (av_frame_make_writable(m.picture) < 0) {
        error = "cannot encode the picture";
        return false;
    }
    const std::uint8_t* planes[1] = {rgba};
    // The stride is that of the source rows, so an odd last column is stepped over: a 1281-pixel
    // row takes 5124 bytes, of which 1280 pixels are read.
    const int strides[1] = {m.source.x * 4};
    sws_scale(m.scale, planes, strides, 0, size_.y, m.picture->data, m.picture->linesize);
    m.picture->pts = m.videoPts++;
    return m.Encode(m.video, m.videoStream, m.picture, error);
}

bool VideoEncoder::AddAudio(const float* samples, int frames, std::string& error) {
    Impl& m = *impl_;
    if (m.audio == nullptr || frames <= 0)
        return true;
    m.pendingAudio.insert(m.pendingAudio.end(), samples, samples + 2 * frames);
    const std::size_t chunk = static_cast<std::size_t>(m.audio->frame_size) * 2;
    std::size_t used = 0;
    // Only whole encoder frames go out. With a frame_size of 1024, 1600 samples per channel make
    // one frame and leave 576 for the next call.
    while (m.pendingAudio.size() - used >= chunk) {
        if (!m.EncodeAudioFrame(m.pendingAudio.data() + used, m.audio->frame_size, error))
            return false;
        used += chunk;
    }
    m.pendingAudio.erase(m.pendingAudio.begin(), m.pendingAudio.begin() + used);
    return true;
}

bool VideoEncoder::Finish(std::string& error) {
    Impl& m = *impl_;
    if (m.finished)
        return true;
    // Set before the work, so the destructor does not run it all again after a failure.
    m.finished = true;
    bool ok = true;
    if (m.audio != nullptr && !m.pendingAudio.empty())
        ok = m.EncodeAudioFrame(m.pendingAudio.data(), static_cast<int>(m.pendingAudio.size() / 2),
                                error);
    // Encoders hold frames back for lookahead and reordering; the null frame makes them hand over
    // the rest. A flushed encoder takes no more input, so the padded last sound frame has to go in
    // before this.
    ok = ok && m.Encode(m.video, m.videoStream, nullptr, error);
    if (ok && m.audio != nullptr)
        ok = m.Encode(m.audio, m.audioStream, nullptr, error);
    // Written, and the file closed, even after an earlier failure; ok keeps later errors from
    // replacing the first message. The trailer step writes the index that players need to find the
    // frames.
    int rc = av_write_trailer(m.format);
    if (ok && rc < 0) {
        error = "cannot finish the video: " + AvError(rc);
        ok = false;
    }
    rc = avio_closep(&m.format->pb);
    if (ok && rc < 0) {
        error = "cannot close the video: " + AvError(rc);
        ok = false;
    }
    return ok;
}

}  // namespace engine
