"""The README's nginx site in front of a kordinel-server on this machine: the site as the README
gives it (its upstream, kept-alive connections and headers), served over plain HTTP on a port of
its own (HTTPS left out: it needs a certificate), in an nginx that runs as one process of the
caller's user, without workers, from a folder of its own.

As a program: readme_nginx.py WORK SERVER_PORT NGINX_PORT writes WORK/nginx.conf and prints the
command line that runs it in the foreground."""

import os
import re
import sys


def readme_site(readme, server_port, nginx_port):
    """The README's nginx site, served over plain HTTP on nginx_port and passed to server_port."""
    with open(readme, encoding="utf-8") as text:
        blocks = re.findall(r"```nginx\n(.*?)```", text.read(), re.S)
    if len(blocks) != 1:
        raise ValueError(f"the README has {len(blocks)} nginx blocks, not one")
    site = blocks[0]
    if "127.0.0.1:8080" not in site:
        raise ValueError("the README's nginx site does not pass to 127.0.0.1:8080")
    site = site.replace("127.0.0.1:8080", f"127.0.0.1:{server_port}")
    site = site.replace("listen 443 ssl http2;", f"listen 127.0.0.1:{nginx_port};")
    site = "\n".join(line for line in site.splitlines() if not re.match(r"\s*(listen \[::\]:443|ssl_)", line))
    redirect = site.rfind("server {\n    listen 80;")
    if redirect < 0:
        raise ValueError("the README's nginx site has no redirecting server")
    return site[:redirect]


def write_config(work, readme, server_port, nginx_port):
    """Writes work/nginx.conf; returns the command line that runs nginx in the foreground."""
    config = os.path.join(work, "nginx.conf")
    with open(config, "w", encoding="utf-8") as out:
        out.write(f"""daemon off;
master_process off;
worker_processes 1;
pid {work}/nginx.pid;
error_log {work}/nginx-error.log warn;
events {{ worker_connections 8192; }}
http {{
    access_log off;
    client_body_temp_path {work}/body;
    proxy_temp_path {work}/proxy;
    fastcgi_temp_path {work}/fastcgi;
    uwsgi_temp_path {work}/uwsgi;
    scgi_temp_path {work}/scgi;
{readme_site(readme, server_port, nginx_port)}
}}
""")
    return ["nginx", "-c", config, "-p", work]


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit("usage: readme_nginx.py WORK SERVER_PORT NGINX_PORT")
    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    print(" ".join(write_config(sys.argv[1], os.path.join(source, "README.md"), int(sys.argv[2]), int(sys.argv[3]))))
