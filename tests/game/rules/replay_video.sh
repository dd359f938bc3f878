#!/usr/bin/env bash
# A recorded match exported as a video by zk3-sim: as long as the match (every tick's lag, and
# the last second after a death), with a video and a sound track, and the sound is not silent;
# and a clip of it cut with --from and --to.
# Usage: replay_video.sh PROGRAM_DIR
set -euo pipefail
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$bin"/*.zki "$bin"/*.zks "$bin"/*.env "$work"/
cd "$work"

# The first-run settings: player 1 has the machine gun on button 1, player 2 the pulse and
# arrows on buttons 1 and 2.
printf '3200 - -\n16 U1 12 x150\n17 - 2 x100\n' > match.txt
"$bin/zk3-sim" --settings zarkul.ini --script match.txt --seed 5 --record match.zkr
"$bin/zk3-sim" --replay match.zkr --video match.mp4 --screen 640x360 --fps 30 --trace trace.csv
# The match lasts its ticks' lags, and a second more when it ended by a death.
length=$(awk -F, 'NR > 1 { ms += $3; over = $30 } END { printf "%.3f", (ms + 1000 * over) / 1000 }' \
  trace.csv)

near() { awk -v a="$1" -v b="$2" -v d="$3" 'BEGIN { exit !((a - b) < d && (b - a) < d) }'; }
duration=$(ffprobe -v error -show_entries format=duration -of csv=p=0 match.mp4)
near "$duration" "$length" 0.1 || { echo "match.mp4 lasts $duration s, the match $length s" >&2; exit 1; }
streams=$(ffprobe -v error -show_entries stream=codec_type,width,height -of csv=p=0 match.mp4 |
  sort | tr '\n' ' ')
[ "$streams" = "audio video,640,360 " ] ||
  { echo "match.mp4 holds: $streams" >&2; exit 1; }
for s in video audio; do
  d=$(ffprobe -v error -select_streams "${s:0:1}:0" -show_entries stream=duration -of csv=p=0 \
    match.mp4)
  near "$d" "$length" 0.1 || { echo "the $s track lasts $d s" >&2; exit 1; }
done

# The sound: shots and the machine gun are heard, so the track is far from silence.
ffmpeg -v error -i match.mp4 -vn -ac 1 -ar 22050 sound.wav
rms=$(sox sound.wav -n stat 2>&1 | awk '/RMS +amplitude/ {print $3}')
awk -v r="$rms" 'BEGIN { exit !(r > 0.005) }' || { echo "the sound is silent (RMS $rms)" >&2; exit 1; }
# ... and it starts with the first tick: the countdown before it is silent.
ffmpeg -v error -i sound.wav -t 3.0 countdown.wav
quiet=$(sox countdown.wav -n stat 2>&1 | awk '/Maximum amplitude/ {print $3}')
awk -v r="$quiet" 'BEGIN { exit !(r < 0.001) }' ||
  { echo "sound during the countdown (peak $quiet)" >&2; exit 1; }

# WebM too, at the recorded screen size.
"$bin/zk3-sim" --replay match.zkr --video match.webm --fps 25
duration=$(ffprobe -v error -show_entries format=duration -of csv=p=0 match.webm)
near "$duration" "$length" 0.1 || { echo "match.webm lasts $duration s" >&2; exit 1; }
size=$(ffprobe -v error -select_streams v:0 -show_entries stream=width,height -of csv=p=0 match.webm)
[ "$size" = "1024,768" ] || { echo "match.webm is $size" >&2; exit 1; }
# A clip from 3.5 s to 5.5 s: two seconds, its sound the match's over that stretch (the machine
# gun fires through it), and its last frame the full video's frame at 5.5 s.
"$bin/zk3-sim" --replay match.zkr --video clip.mp4 --screen 640x360 --fps 30 --from 3.5 --to 5.5
clip=$(ffprobe -v error -show_entries format=duration -of csv=p=0 clip.mp4)
near "$clip" 2.0 0.1 || { echo "clip.mp4 lasts $clip s" >&2; exit 1; }
ffmpeg -v error -i clip.mp4 -vn -ac 1 -ar 22050 clip.wav
rms=$(sox clip.wav -n stat 2>&1 | awk '/RMS +amplitude/ {print $3}')
awk -v r="$rms" 'BEGIN { exit !(r > 0.005) }' || { echo "the clip is silent (RMS $rms)" >&2; exit 1; }
ffmpeg -v error -sseof -0.04 -i clip.mp4 -frames:v 1 -f rawvideo -pix_fmt gray -s 64x36 end.gray
ffmpeg -v error -ss 5.45 -i match.mp4 -frames:v 1 -f rawvideo -pix_fmt gray -s 64x36 same.gray
diff=$(cmp -l end.gray same.gray | awk '{ d = $2 - $3; s += (d < 0 ? -d : d) } END { print s / 2304 + 0 }')
awk -v d="$diff" 'BEGIN { exit !(d < 12) }' ||
  { echo "the clip's last frame is not the match at 5.5 s (mean difference $diff)" >&2; exit 1; }
for bad in "--from 3" "--from 5 --to 4"; do
  # shellcheck disable=SC2086
  if "$bin/zk3-sim" --replay match.zkr $bad 2>/dev/null; then
    echo "zk3-sim took $bad" >&2; exit 1
  fi
done
echo "videos of $duration s (the match $length s) with sound (RMS $rms), a clip of $clip s"
