#!/usr/bin/python3
"""Reads a karaoke file and its "$" copy with mido, independently of melvorin, and checks that the copy
differs from the source only by its header texts: chunk lengths that hold their tracks, the four new text
events (title, words author, composer, maker) at one tick of one track, every other event at its tick,
lyrics and "@" tags kept (but for tags of the kinds named). Prints "ok" or one line per problem, then one
line per event of the source that the copy replaced.

usage: midi_copy_check.py SOURCE COPY TITLE WORDS COMPOSER MAKER [TAG...]   (texts as hex bytes)"""

import difflib
import io
import json
import struct
import sys

import mido


def midi_part(data):
    """The MIDI file inside a RIFF (RMID) wrapper, checking the wrapper's sizes, or the bytes as they are."""
    if data[:4] != b"RIFF":
        return data, None
    riff_size = struct.unpack("<I", data[4:8])[0]
    data_size = struct.unpack("<I", data[16:20])[0]
    return data[20:20 + data_size], {"riff_size": riff_size, "data_size": data_size, "file_size": len(data)}


def chunks(data):
    """(type, declared length) of every chunk, and how many bytes follow the last whole one."""
    found = []
    at = 0
    while at + 8 <= len(data) and all(0x20 <= b <= 0x7E for b in data[at:at + 4]):
        length = struct.unpack(">I", data[at + 4:at + 8])[0]
        if at + 8 + length > len(data):
            break
        found.append([data[at:at + 4].decode("ascii"), length])
        at += 8 + length
    return found, len(data) - at


def tracks_only(data):
    """The header chunk and the track chunks, without the chunks of other types that mido refuses."""
    kept = data[:14]
    at = 14
    while at + 8 <= len(data):
        length = struct.unpack(">I", data[at + 4:at + 8])[0]
        if data[at:at + 4] == b"MTrk":
            kept += data[at:at + 8 + length]
        at += 8 + length
    return kept


def events(data):
    midi = mido.MidiFile(file=io.BytesIO(tracks_only(data)), charset="latin1")
    tracks = []
    for track in midi.tracks:
        tick = 0
        listed = []
        for message in track:
            tick += message.time
            listed.append([tick, describe(message)])
        tracks.append(listed)
    return tracks


def describe(message):
    if message.is_meta:
        fields = message.dict()
        fields.pop("time")
        kind = fields.pop("type")
        if kind == "unknown_meta":
            kind, fields = "unknown_meta_%d" % fields["type_byte"], {"text": bytes(fields["data"]).decode("latin1")}
        text = fields.get("text", fields.get("name"))
        return {"meta": kind, "text": text} if text is not None else {"meta": kind, "fields": repr(fields)}
    return {"message": message.copy(time=0).hex()}


def difference(source, copy):
    """The source's events that the copy lacks and the copy's that the source lacks, in order."""
    keys = lambda events: [json.dumps(event, sort_keys=True) for event in events]
    matcher = difflib.SequenceMatcher(a=keys(source), b=keys(copy), autojunk=False)
    removed, added = [], []
    for tag, a_from, a_to, b_from, b_to in matcher.get_opcodes():
        if tag != "equal":
            removed.extend(source[a_from:a_to])
            added.extend(copy[b_from:b_to])
    return removed, added


TEXT_TYPES = {"text", "copyright", "track_name", "instrument_name", "marker", "cue_marker", "device_name",
              "program_name"} | {"unknown_meta_%d" % type_byte for type_byte in (0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F)}


def is_text_type(kind):
    """The meta events FF 01 to FF 0F but lyrics."""
    return kind in TEXT_TYPES


def check(source_bytes, copy_bytes, texts, tags_may_go):
    """The problems found, and the events the copy lacks."""
    problems = []
    source_midi, source_riff = midi_part(source_bytes)
    copy_midi, copy_riff = midi_part(copy_bytes)
    grown = len(copy_bytes) - len(source_bytes)
    if source_riff:
        if copy_riff["riff_size"] - source_riff["riff_size"] != grown or copy_riff["data_size"] - source_riff["data_size"] != grown:
            problems.append("RIFF sizes not corrected: %r %r" % (source_riff, copy_riff))
        if (copy_riff["data_size"] - source_riff["data_size"]) % 2:
            problems.append("the RIFF data chunk changed its padding")
    (source_chunks, source_rest), (copy_chunks, copy_rest) = chunks(source_midi), chunks(copy_midi)
    if source_rest != copy_rest or len(source_chunks) != len(copy_chunks):
        problems.append("chunks differ: %r %r" % (chunks(source_midi), chunks(copy_midi)))
    changed = [(a, b) for a, b in zip(source_chunks, copy_chunks) if a != b]
    if len(changed) > 1 or (changed and (changed[0][0][0] != "MTrk" or changed[0][1][1] - changed[0][0][1] != grown)):
        problems.append("chunk lengths: %r" % changed)
    removed_all = []
    header = [{"meta": "track_name", "text": texts[0]}, {"meta": "track_name", "text": texts[1]},
              {"meta": "copyright", "text": texts[2]}, {"meta": "text", "text": texts[3]}]
    added_tracks = 0
    for number, (source, copy) in enumerate(zip(events(source_midi), events(copy_midi))):
        removed, added = difference(source, copy)
        if added:
            added_tracks += 1
            ticks = {tick for tick, _ in added}
            if [event for _, event in added] != header or len(ticks) != 1:
                problems.append("track %d: added %r" % (number, added))
            for tick, event in removed:
                if tick not in ticks or not is_text_type(event.get("meta")):
                    problems.append("track %d: lost %r at %d" % (number, event, tick))
                elif event["text"].startswith("@") and not any(event["text"].startswith(t) for t in tags_may_go):
                    problems.append("track %d: lost the tag %r" % (number, event["text"]))
        elif removed:
            problems.append("track %d: lost %r" % (number, removed))
        removed_all.extend(event for _, event in removed)
    if added_tracks != 1:
        problems.append("the new texts are in %d tracks" % added_tracks)
    return problems, removed_all


def main():
    source_bytes = open(sys.argv[1], "rb").read()
    copy_bytes = open(sys.argv[2], "rb").read()
    texts = [bytes.fromhex(text).decode("latin1") for text in sys.argv[3:7]]
    tags_may_go = sys.argv[7:]
    problems, removed = check(source_bytes, copy_bytes, texts, tags_may_go)
    out = sys.stdout.buffer
    out.write(b"ok\n" if not problems else b"".join(b"problem: " + p.encode("ascii", "backslashreplace") + b"\n" for p in problems))
    for event in removed:
        out.write(b"removed " + event["meta"].encode() + b" " + event.get("text", "").encode("latin1") + b"\n")


main()
