"""Reads one e-mail message with Python's own email package and prints what it found.

Used by the tests as a parser that shares no code with the program. Output: pairs of
key and value, each followed by a NUL byte.
"""
import email
import email.policy
import re
import sys


def main():
    data = open(sys.argv[1], 'rb').read()
    msg = email.message_from_bytes(data, policy=email.policy.default)
    out = []

    def put(key, value):
        out.append((key, value))

    for name, value in msg.items():
        put('header:' + name.lower(), str(value))
        # What the strict policy would refuse in a header, reported like a part's defects.
        for defect in getattr(value, 'defects', ()):
            put('defect', name + ': ' + type(defect).__name__)
        addresses = getattr(value, 'addresses', None)
        if addresses is not None:
            for address in addresses:
                put('address:' + name.lower(), address.addr_spec)
                put('name:' + name.lower(), address.display_name)

    def structure(part):
        if part.is_multipart():
            return part.get_content_type() + '(' + ','.join(structure(p) for p in part.iter_parts()) + ')'
        return part.get_content_type()
    put('structure', structure(msg))

    content_ids = set()
    references = []
    index = 0
    for part in msg.walk():
        for defect in part.defects:
            put('defect', type(defect).__name__)
        if part is not msg:
            for name, value in part.items():
                for defect in getattr(value, 'defects', ()):
                    put('defect', name + ': ' + type(defect).__name__)
        if part.is_multipart():
            continue
        key = 'part:%d:' % index
        index += 1
        put(key + 'type', part.get_content_type())
        put(key + 'charset', (part.get_param('charset') or '').lower())
        put(key + 'cte', part.get('Content-Transfer-Encoding', ''))
        put(key + 'filename', part.get_filename() or '')
        put(key + 'disposition', part.get_content_disposition() or '')
        cid = part.get('Content-ID', '')
        put(key + 'cid', cid)
        if cid:
            content_ids.add(cid.strip().strip('<>'))
        payload = part.get_payload(decode=True) or b''
        put(key + 'bytes-hex', payload.hex())
        if part.get_content_maintype() == 'text':
            # Line breaks of text are CR LF in a message; compare them as "\n".
            text = part.get_content().replace('\r\n', '\n')
            put(key + 'text', text)
            if part.get_content_subtype() == 'html':
                references += re.findall(r'''=\s*["']?cid:([^"'>\s]+)''', text)
    put('cid-references', str(len(references)))
    for reference in references:
        if reference not in content_ids:
            put('cid-unmatched', reference)
    for cid in sorted(content_ids):
        put('content-id', cid)

    sys.stdout.buffer.write(b''.join(k.encode() + b'\0' + v.encode('utf-8', 'surrogateescape') + b'\0'
                                     for k, v in out))


main()
