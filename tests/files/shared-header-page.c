/* Encodes a chord with the system's Vorbis encoder and writes it so that the last header page also carries the first
   audio packets, as some encoders do. The stream is valid, but a reader that expects the audio to start on a page of
   its own finds its positions early. Usage: shared-header-page OUTPUT.ogg */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <vorbis/vorbisenc.h>

static void WritePage (FILE* file, const ogg_page* page)
{
    fwrite (page->header, 1, (size_t) page->header_len, file);
    fwrite (page->body, 1, (size_t) page->body_len, file);
}

int main (int argc, char** argv)
{
    const int rate = 44100, channels = 2, frames = 3 * rate;
    FILE* file = argc == 2 ? fopen (argv[1], "wb") : NULL;

    if (file == NULL)
        return 1;

    vorbis_info info;
    vorbis_info_init (&info);

    if (vorbis_encode_init_vbr (&info, channels, rate, 0.4f) != 0)
        return 1;

    vorbis_comment comment;
    vorbis_comment_init (&comment);
    vorbis_comment_add_tag (&comment, "TITLE", "Chord");

    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init (&dsp, &info);
    vorbis_block_init (&dsp, &block);

    ogg_stream_state stream;
    ogg_stream_init (&stream, 1234);

    ogg_packet identification, comments, setup;
    vorbis_analysis_headerout (&dsp, &comment, &identification, &comments, &setup);

    ogg_page page;
    ogg_stream_packetin (&stream, &identification);

    while (ogg_stream_flush (&stream, &page) != 0)
        WritePage (file, &page);

    /* Unlike the usual encoder, no flush here: the next page holds the last headers and the first audio. */
    ogg_stream_packetin (&stream, &comments);
    ogg_stream_packetin (&stream, &setup);

    for (int done = 0, ended = 0; ! ended;)
    {
        const int count = done < frames ? (frames - done < 1024 ? frames - done : 1024) : 0;
        float** buffer = vorbis_analysis_buffer (&dsp, 1024);

        for (int i = 0; i < count; ++i)
        {
            const double t = (double) (done + i) / rate;
            const double decay = exp (-1.5 * t);
            buffer[0][i] = (float) (0.3 * decay * (sin (2 * M_PI * 220 * t) + 0.5 * sin (2 * M_PI * 330 * t)));
            buffer[1][i] = (float) (0.3 * decay * (sin (2 * M_PI * 277 * t) + 0.5 * sin (2 * M_PI * 440 * t)));
        }

        vorbis_analysis_wrote (&dsp, count);
        done += count;

        while (vorbis_analysis_blockout (&dsp, &block) == 1)
        {
            vorbis_analysis (&block, NULL);
            vorbis_bitrate_addblock (&block);

            ogg_packet packet;

            while (vorbis_bitrate_flushpacket (&dsp, &packet))
            {
                ogg_stream_packetin (&stream, &packet);

                while (ogg_stream_pageout (&stream, &page) != 0)
                {
                    WritePage (file, &page);
                    ended = ogg_page_eos (&page);
                }
            }
        }
    }

    ogg_stream_clear (&stream);
    vorbis_block_clear (&block);
    vorbis_dsp_clear (&dsp);
    vorbis_comment_clear (&comment);
    vorbis_info_clear (&info);
    return fclose (file) == 0 ? 0 : 1;
}
