#!/usr/bin/env bash
# Makes the clips the video tests play, with Debian's ffmpeg tool: pictures of
# known sizes whose top half is one colour and bottom half another (a picture
# drawn upside down or off its rectangle shows), and a 440 Hz sound track.
# Usage: make-test-clips.sh <output folder>
set -euo pipefail
out=${1:?usage: make-test-clips.sh <output folder>}
mkdir -p "$out"

# Colours of the two halves, as the tests expect them (red, green, blue).
top=0xC04020
bottom=0x2080C0

# halves <width> <height> <seconds> <file> [extra output options...]
halves() {
  local width=$1 height=$2 seconds=$3 file=$4
  shift 4
  ffmpeg -nostdin -v error -y \
    -f lavfi -i "color=c=$top:s=${width}x$((height / 2)):r=25:d=$seconds" \
    -f lavfi -i "color=c=$bottom:s=${width}x$((height / 2)):r=25:d=$seconds" \
    -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=$seconds" \
    -filter_complex "[0][1]vstack,format=yuv420p[v]" -map "[v]" -map 2 \
    -c:v libx264 -preset veryfast -c:a aac -b:a 96k -shortest "$@" "$out/$file.tmp.mp4"
  mv "$out/$file.tmp.mp4" "$out/$file"
}

halves 320 240 6 halves_320x240.mp4
halves 640 360 6 halves_640x360.mp4
halves 320 240 1 short_320x240.mp4
# Index at the front: a copy cut short still opens and plays what it holds.
halves 320 240 6 faststart_320x240.mp4 -movflags +faststart
# A sound track that starts a second after the pictures: played in step, it is
# heard a second into the video, not at once.
ffmpeg -nostdin -v error -y -f lavfi -i "color=c=$top:s=320x240:r=25:d=2" \
  -itsoffset 1.0 -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=1" \
  -map 0 -map 1 -c:v libx264 -preset veryfast -pix_fmt yuv420p -c:a aac "$out/late_sound.tmp.mp4"
mv "$out/late_sound.tmp.mp4" "$out/late_sound_320x240.mp4"
# Half its pictures stamped 1,000 seconds late: a jump in the time stamps
# must not hold the player on one picture for that long.
ffmpeg -nostdin -v error -y -f lavfi -i "color=c=$top:s=320x240:r=25:d=2" \
  -vf "setpts='if(gte(N,25),PTS+1000/TB,PTS)'" -fps_mode passthrough \
  -c:v libx264 -preset veryfast -pix_fmt yuv420p "$out/jump.tmp.mp4"
mv "$out/jump.tmp.mp4" "$out/jump_320x240.mp4"
# Three seconds whose last two are stamped 29 seconds late, the pictures alone
# and, as when recordings are joined, the pictures and the sound alike: the
# pictures must go on at their pace, not hold one of them across the gap.
ffmpeg -nostdin -v error -y -f lavfi -i "color=c=$top:s=320x240:r=25:d=3" \
  -vf "setpts='if(gte(N,25),PTS+29/TB,PTS)'" -fps_mode passthrough \
  -c:v libx264 -preset veryfast -pix_fmt yuv420p "$out/jump29.tmp.mp4"
mv "$out/jump29.tmp.mp4" "$out/jump29_320x240.mp4"
ffmpeg -nostdin -v error -y -f lavfi -i "color=c=$top:s=320x240:r=25:d=3" \
  -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=3" \
  -vf "setpts='if(gte(N,25),PTS+29/TB,PTS)'" -af "asetpts='if(gte(T,1),PTS+29/TB,PTS)'" -fps_mode passthrough \
  -c:v libx264 -preset veryfast -pix_fmt yuv420p -c:a aac "$out/jump29_sound.tmp.mp4"
mv "$out/jump29_sound.tmp.mp4" "$out/jump29_sound_320x240.mp4"
